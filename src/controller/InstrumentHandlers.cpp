#include "controller/IdleHandlers.h"
#include "dialogs/ChooseInstrument.h"
#include "dialogs/EditAlarmSettings.h"
#include "dialogs/EditInstrumentSettings.h"
#include "screen/MainPanelControls.h"

namespace hm::controller {

namespace ctl = screen::ctl;

// Another probe chosen: its serial number is kept (and saved with the settings),
// and the session is closed and opened again on it.
StateQueue OnSerialNo(Ctx& ctx, const panel::Event& e) {
    panel::Panel& p = ctx.panel;
    const uint16_t* index = panel::ValueAs<uint16_t>(e.newValue);
    const std::vector<std::string>& items = p.control(ctl::SerialNo.label).items;
    config::UIFConfig uif = p.get(ctl::UIFConfig);
    uif.SerialNumber = index != nullptr && *index < items.size() ? items[*index] : std::string();
    p.set(ctl::UIFConfig, uif);
    dialogs::ClearInstrumentInfo(ctx);
    return dialogs::ReopenInstrument();
}

StateQueue OnSetupMeasure(Ctx& ctx, const panel::Event& e) {
    return dialogs::EditInstrumentSettings(ctx, panel::NewBoolValue(e));
}

StateQueue OnSetupAlarm(Ctx& ctx, const panel::Event&) {
    if (!dialogs::EditAlarmSettings(ctx)) return SMEmptyState();  // the application is stopping
    dialogs::ResetAlarmDisplay(ctx);
    return {UIState::ClearPlot, UIState::FullScreen};
}

}  // namespace hm::controller
