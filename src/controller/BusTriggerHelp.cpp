/*
 * Turns the help dialog into the page-showing routine the driver's bus-trigger dialog calls.
 */
#include "controller/BusTriggerHelp.h"

#include "dialogs/HelpZorvix.h"

namespace hm::controller {

driver::ShowHelpPage BusTriggerHelp(Ctx& ctx) {
    return [&ctx](int32_t page) { dialogs::HelpZorvix(ctx.runtime, ctx.executableDir, page); };
}

}  // namespace hm::controller
