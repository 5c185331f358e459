#include "controller/StateCases.h"

namespace hm::controller {

StateQueue UIAdjustUIF(Ctx&) { return SMEmptyState(); }

StateQueue UIFullScreen(Ctx&) { return SMEmptyState(); }

StateQueue UIReadSettings(Ctx&) { return SMEmptyState(); }

StateQueue UISaveSettings(Ctx&) { return SMEmptyState(); }

StateQueue UIInitVariables(Ctx&) { return SMEmptyState(); }

StateQueue UIThermometerDisplay(Ctx&) { return SMEmptyState(); }

}  // namespace hm::controller
