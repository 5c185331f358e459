#include "dialogs/EditAlarmSettings.h"

#include <array>
#include <string_view>

#include "dialogs/SetupAlarm.h"
#include "screen/MainPanelControls.h"

namespace hm::dialogs {

namespace ctl = screen::ctl;

namespace {
// The field indicators' colours without an alarm: red text on black.
constexpr uint32_t kNoAlarmText = 255;
constexpr uint32_t kNoAlarmBackground = 0;

constexpr std::array<std::string_view, 7> kFieldIndicators = {
    ctl::BNum.label, ctl::BSetup.label, ctl::By.label,         ctl::Bz.label,
    ctl::Bx.label,   ctl::BFile.label,  ctl::BPlotValue.label,
};
}  // namespace

bool EditAlarmSettings(mainroutine::Ctx& ctx) {
    panel::Panel& p = ctx.panel;
    const uint8_t index = p.get(ctl::UnitsNum);
    const std::vector<std::string>& items = p.control(ctl::UnitsNum.label).items;
    const std::string unit = index < items.size() ? items[index] : std::string();
    const SetupAlarmResult r =
        SetupAlarm(ctx.runtime, p.get(ctl::Divisors), index, unit, p.get(ctl::AlarmConfig), ctx.executableDir);
    if (r.windowClosed) return false;
    p.set(ctl::AlarmConfig, r.alarmSettingsOut);
    return true;
}

void ResetAlarmDisplay(mainroutine::Ctx& ctx) {
    panel::Panel& p = ctx.panel;
    p.set(ctl::AlarmT1, false);
    p.set(ctl::SetupAlarm, false);
    // The over-range highlighting repaints only when an axis's state changes: with
    // its memory left set, an axis still over range would stay red on black from
    // here on. Cleared, the next over-range pass paints it again.
    p.set(ctl::OverRangeBxT1, false);
    p.set(ctl::OverRangeByT1, false);
    p.set(ctl::OverRangeBzT1, false);
    for (std::string_view label : kFieldIndicators) {
        p.setTextColour(label, kNoAlarmText);
        p.setBackgroundColour(label, kNoAlarmBackground);
    }
}

}  // namespace hm::dialogs
