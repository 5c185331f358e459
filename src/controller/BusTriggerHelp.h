#pragma once
// The help dialog as the driver's bus-trigger dialog shows it: the driver sits
// below the dialogs, so the main routine hands `HelpZorvix` down to it.
#include "controller/StateCases.h"
#include "driver/WaitForBusTrigger.h"

namespace hm::controller {

// Shows the page with `HelpZorvix` from the folder of the executable; the help
// dialog's error is not used. The routine refers to `ctx`, which must outlive it.
driver::ShowHelpPage BusTriggerHelp(Ctx& ctx);

}  // namespace hm::controller
