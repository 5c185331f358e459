#include "controller/StateCases.h"

namespace hm::controller {

StateQueue UIOpen(Ctx&) { return SMEmptyState(); }

StateQueue UIUpdateInstrList(Ctx&) { return SMEmptyState(); }

}  // namespace hm::controller
