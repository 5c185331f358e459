#include "controller/IdleHandlers.h"
#include "dialogs/HelpZorvix.h"
#include "records/HelpPage.h"
#include "records/SettingsEvents.h"
#include "screen/MainPanelControls.h"

namespace hm::controller {

namespace ctl = screen::ctl;

StateQueue OnSettingsSave(Ctx& ctx, const panel::Event& e) {
    return records::SaveSettingsAs(ctx, panel::NewBoolValue(e));
}

StateQueue OnSettingsRecall(Ctx& ctx, const panel::Event& e) {
    return records::RecallSettings(ctx, panel::NewBoolValue(e));
}

StateQueue OnSettingsReset(Ctx& ctx, const panel::Event& e) {
    return records::ResetSettings(ctx, panel::NewBoolValue(e));
}

// The page of the tab in view, in the help dialog; the main window's full
// screen comes back after it. A page that cannot be read shows an empty text.
StateQueue OnHelp(Ctx& ctx, const panel::Event&) {
    ctx.panel.set(ctl::Help, false);
    const int32_t page = records::HelpPageForTab(ctx.panel.get(ctl::TabControl));
    dialogs::HelpZorvix(ctx.runtime, ctx.executableDir, page);
    return {UIState::FullScreen};
}

}  // namespace hm::controller
