#include "measure/RunningMaxima.h"

namespace hm::measure {

// The running maxima come with block processing; until then there is nothing to clear.
void ResetMaxValues(mainroutine::MainContext&) {}

}  // namespace hm::measure
