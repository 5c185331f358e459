/*
 * Runs the alarm setup dialog as a modal loop. SetupAlarm fills the hidden inputs and opens the
 * window. SetupAlarmBody derives the divisor and fills the shown fields from the incoming record.
 * Each value change is then handled with input held until OK or Cancel writes the outgoing record.
 * OK converts back with the divisor that the body stored, so the body must run before any event is
 * handled.
 */
#include "dialogs/SetupAlarm.h"

#include <memory>

#include "dialogs/AlarmLimits.h"
#include "dialogs/HelpZorvix.h"
#include "dialogs/SetupAlarmPanel.h"
#include "platform/panel/Panel.h"

namespace hm::dialogs {

namespace sa = setupalarm;

namespace {

// Reapplied after each help page, because the help dialog's own full-screen call uses other
// arguments.
void FullScreen(panel::Runtime& runtime) { runtime.services().pdaFullScreen(false, true, true); }

void SetupAlarmBody(panel::Panel& p) {
    FullScreen(p.runtime());
    // Stored so that SetupAlarmOk multiplies back by exactly the divisor the fields were divided
    // by.
    const double divisor = AlarmDivisor(p.get(sa::Divisors), p.get(sa::UnitsNum));
    p.set(sa::Divisor, divisor);
    const config::AlarmConfig in = p.get(sa::SettingsIn);
    const ShownLimits shown = LimitsShown(in, divisor);
    p.set(sa::MaxRaw, shown.maxRaw);
    p.set(sa::MinRaw, shown.minRaw);
    p.set(sa::MaxSDev, shown.maxSDev);
    p.set(sa::MinSDev, shown.minSDev);
    p.set(sa::MaxPP, shown.maxPP);
    p.set(sa::MinPP, shown.minPP);
    p.set(sa::AlarmRaw, in.AlarmRaw);
    p.set(sa::AlarmSDev, in.AlarmSDev);
    p.set(sa::AlarmPP, in.AlarmPP);
    p.set(sa::Audio, in.Audio);
    // For unit text "uT" the heading reads "Alarm [uT]".
    p.set(sa::DisplaySettings, "Alarm [" + p.get(sa::UnitText) + "]");
}

// The record built wholly from the fields, limits back in microtesla.
config::AlarmConfig SetupAlarmOk(const panel::Panel& p) {
    const ShownLimits shown{p.get(sa::MaxRaw),  p.get(sa::MinRaw), p.get(sa::MaxSDev),
                            p.get(sa::MinSDev), p.get(sa::MaxPP),  p.get(sa::MinPP)};
    return AlarmSettingsFromShown(p.get(sa::SettingsIn), shown, p.get(sa::Divisor), p.get(sa::Audio),
                                  p.get(sa::AlarmRaw), p.get(sa::AlarmSDev), p.get(sa::AlarmPP));
}

// Handles one event; true when it ends the dialog.
bool HandleEvent(panel::Panel& p, const panel::Event& e, const std::filesystem::path& exeDir) {
    // The buttons act on a press only: a release neither closes the dialog nor
    // drops the edits.
    if (e.label == sa::OK.label) {
        // Reset first, so that the button is up again whether this event was a press or a release.
        p.set(sa::OK, false);
        if (!panel::NewBoolValue(e)) return false;
        p.set(sa::SettingsOut, SetupAlarmOk(p));
        return true;
    }
    if (e.label == sa::Cancel.label) {
        p.set(sa::Cancel, false);
        if (!panel::NewBoolValue(e)) return false;
        // The incoming record is returned untouched, limits included, with no round trip through
        // the divisor.
        p.set(sa::SettingsOut, p.get(sa::SettingsIn));
        return true;
    }
    if (e.label == sa::Help.label) {
        HelpZorvix(p.runtime(), exeDir, kSetupAlarmHelpPage);  // its error is not used
        FullScreen(p.runtime());
        p.set(sa::Help, false);
    }
    return false;
}

}  // namespace

SetupAlarmResult SetupAlarm(panel::Runtime& runtime, const std::vector<double>& divisors, uint8_t unitsNum,
                            const std::string& unitText, const config::AlarmConfig& alarmSettingsIn,
                            const std::filesystem::path& exeDir) {
    std::unique_ptr<panel::Panel> panelPtr = sa::SetupAlarmPanelData(runtime);
    panel::Panel& p = *panelPtr;
    p.set(sa::Divisors, divisors);
    p.set(sa::UnitsNum, unitsNum);
    p.set(sa::UnitText, unitText);
    p.set(sa::SettingsIn, alarmSettingsIn);
    runtime.openWindow(p);

    SetupAlarmBody(p);
    // Starts as the incoming record, which is what a Stop leaves in place.
    SetupAlarmResult result{alarmSettingsIn, false};
    for (bool done = false; !done;) {
        const panel::Event e = p.waitForEvent(-1);
        if (e.type == panel::Event::Type::Stop) {
            result.windowClosed = true;
            break;
        }
        if (e.type != panel::Event::Type::ValueChange) continue;
        // User input is held back while an event is handled, so no edit lands between reading the
        // fields and writing them.
        p.holdInput();
        done = HandleEvent(p, e, exeDir);
        p.releaseInput();
        runtime.pump();
    }
    // Only a finished OK or Cancel has written SettingsOut.
    if (!result.windowClosed) result.alarmSettingsOut = p.get(sa::SettingsOut);
    runtime.closeWindow(p);
    return result;
}

}  // namespace hm::dialogs
