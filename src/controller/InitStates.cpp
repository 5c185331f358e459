#include "controller/StateCases.h"

namespace hm::controller {

StateQueue UIInitializing(Ctx&) { return SMEmptyState(); }

StateQueue UIInitStart(Ctx&) { return SMEmptyState(); }

StateQueue UIInit(Ctx&) { return SMEmptyState(); }

StateQueue UIOlderFirmware(Ctx&) { return SMEmptyState(); }

StateQueue UIFailedToInitialize(Ctx&) { return SMEmptyState(); }

}  // namespace hm::controller
