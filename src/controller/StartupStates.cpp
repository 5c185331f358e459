#include "controller/StateCases.h"

namespace hm::controller {

StateQueue UIReadSettings(Ctx&) { return SMEmptyState(); }

StateQueue UISaveSettings(Ctx&) { return SMEmptyState(); }

StateQueue UIInitVariables(Ctx&) { return SMEmptyState(); }

StateQueue UIThermometerDisplay(Ctx&) { return SMEmptyState(); }

}  // namespace hm::controller
