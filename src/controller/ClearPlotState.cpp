#include "controller/StateCases.h"

namespace hm::controller {

StateQueue UIClearPlot(Ctx&) { return SMEmptyState(); }

}  // namespace hm::controller
