/*
 * Two cases of the start-up queue; each does its panel work and asks for no further states.
 */
#include "controller/StateCases.h"
#include "records/SettingsPath.h"
#include "screen/FullScreen.h"
#include "screen/MainPanelControls.h"

namespace hm::controller {

namespace ctl = screen::ctl;

StateQueue UIAdjustUIF(Ctx& ctx) {
    panel::Panel& p = ctx.panel;
    for (auto hold : {ctl::Hold, ctl::HoldNum, ctl::HoldPlot, ctl::HoldFile, ctl::HoldSetup}) p.set(hold, false);
    screen::AdjustPanelLayout(ctx);
    // "UI: Read Settings" treats this exact path as the start-up file, so both must come from
    // LocalSettingsPath.
    p.set(ctl::SettingsFilePath, records::LocalSettingsPath(ctx.executableDir).string());
    return SMEmptyState();
}

StateQueue UIFullScreen(Ctx& ctx) {
    screen::ApplyFullScreen(ctx);
    return SMEmptyState();
}

}  // namespace hm::controller
