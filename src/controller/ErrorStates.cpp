#include "controller/StateCases.h"

namespace hm::controller {

StateQueue UIZorvixError(Ctx&) { return SMEmptyState(); }

StateQueue UINoInstrument(Ctx&) { return SMEmptyState(); }

StateQueue UIClose(Ctx&) { return SMEmptyState(); }

}  // namespace hm::controller
