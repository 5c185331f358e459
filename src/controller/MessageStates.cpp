#include "controller/StateCases.h"

namespace hm::controller {

StateQueue UIMessage(Ctx&) { return SMEmptyState(); }

StateQueue UICloseMessage(Ctx&) { return SMEmptyState(); }

}  // namespace hm::controller
