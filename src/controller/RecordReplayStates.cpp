#include "controller/StateCases.h"

namespace hm::controller {

StateQueue UIRecord(Ctx&) { return SMEmptyState(); }

StateQueue UIReplay(Ctx&) { return SMEmptyState(); }

}  // namespace hm::controller
