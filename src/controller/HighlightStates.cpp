#include "controller/StateCases.h"

namespace hm::controller {

StateQueue UIOverRange(Ctx&) { return SMEmptyState(); }

StateQueue UIAlarm(Ctx&) { return SMEmptyState(); }

StateQueue UIPlotDisplay(Ctx&) { return SMEmptyState(); }

}  // namespace hm::controller
