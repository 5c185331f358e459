#include "controller/StateCases.h"

namespace hm::controller {

StateQueue UIAdjustUIF(Ctx&) { return SMEmptyState(); }

StateQueue UIFullScreen(Ctx&) { return SMEmptyState(); }

}  // namespace hm::controller
