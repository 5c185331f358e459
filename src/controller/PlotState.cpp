#include "controller/StateCases.h"

namespace hm::controller {

StateQueue UIPlot(Ctx&) { return SMEmptyState(); }

}  // namespace hm::controller
