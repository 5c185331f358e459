#include "dialogs/SetupZorvix.h"

#include <memory>
#include <vector>

#include "dialogs/HelpZorvix.h"
#include "dialogs/SetupZorvixPanel.h"
#include "dialogs/TriggerEditRules.h"
#include "driver/ConfigLimits.h"
#include "driver/ZorvixConfig.h"
#include "platform/panel/Panel.h"
#include "platform/panel/Runtime.h"

namespace hm::dialogs {

namespace sz = setupzorvix;

namespace {

// What the event loop keeps from one event to the next.
struct LoopState {
    bool stop = false;
    bool windowClosed = false;
    std::optional<sys::TimeStamp> t0;
};

void FullScreen(panel::Runtime& runtime) { runtime.services().pdaFullScreen(false, true, true); }

// The start: the controls take the record's values one after the other, as
// value changes, so that the event loop brings the timing inputs onto the
// timer grid and the trigger mode sets its limits before the user edits.
void SetupZorvixBody(panel::Panel& p) {
    FullScreen(p.runtime());
    const config::ZorvixConfig in = p.get(sz::ConfigIn);
    const double rate = 1.0 / in.TrigPeriod;
    const double blockRate = BlockRateFor(rate, in.TrigCount);
    p.signal(sz::Averaging, in.AvgCount);
    p.signal(sz::Compression, in.Compression);
    p.signal(sz::TimeoutMs, in.TrigTimeout);
    p.signal(sz::Size, in.TrigCount);
    p.signal(sz::Period, in.TrigPeriod);
    p.signal(sz::TimerRate, rate);
    p.signal(sz::BlockRate, blockRate);
    const std::optional<TriggerItem> item = TriggerModeInit(p, in.TrigSource, in.TrigContinuous);
    // A source beyond "BUS" (a damaged settings file) chooses no item: the group
    // keeps the one it shows, and its mode's limits apply.
    p.signal(sz::Trigger, item ? static_cast<uint16_t>(*item) : p.get(sz::Trigger));
}

// The record as the controls show it.
config::ZorvixConfig EditedRecord(const panel::Panel& p) {
    config::ZorvixConfig record = p.get(sz::ConfigIn);  // Units and Range pass through
    record.AvgCount = p.get(sz::Averaging);
    if (const std::optional<TriggerSetting> s = TriggerSettingFor(p.get(sz::Trigger))) {
        record.TrigSource = s->trigSource;
        record.TrigContinuous = s->trigContinuous;
    }
    record.TrigPeriod = p.get(sz::Period);
    record.TrigCount = p.get(sz::Size);
    record.TrigTimeout = p.get(sz::TimeoutMs);
    record.Compression = p.get(sz::Compression);
    return record;
}

// The edited record, applied to the instrument.
sys::TimeStamp SetupZorvixOk(driver::DriverIo& io, panel::Panel& p, const config::ZorvixConfig& record) {
    p.set(sz::ConfigOut, record);

    const driver::ZorvixConfigResult r =
        driver::ZorvixConfig(io, p.get(sz::ErrorIn), record, p.get(sz::VisaResourceIn));
    p.set(sz::DupVisaResource, r.dupVisaResource);
    p.set(sz::ErrorOut, r.errorOut);
    return r.t0;
}

// One edit of a timing input, with the guard count kept in its control.
template <class T, class Rule>
void OnTimingEdit(panel::Panel& p, const panel::Event& e, Rule rule) {
    const T* v = panel::ValueAs<T>(e.newValue);
    if (v == nullptr) return;
    p.set(sz::RippleCount, rule(p, *v, p.get(sz::RippleCount)));
}

void HandleEvent(driver::DriverIo& io, panel::Panel& p, const panel::Event& e, const std::filesystem::path& exeDir,
                 LoopState& s) {
    const std::string& label = e.label;
    if (label == sz::OK.label) {
        // Only a press confirms: a release leaves the dialog open, so that no
        // record is handed back that was never filled in.
        p.set(sz::OK, false);
        if (!panel::NewBoolValue(e)) return;
        const config::ZorvixConfig record = EditedRecord(p);
        // A value the probe refuses would fail every initialisation, and the
        // main window offers no way back to this dialog while the probe is
        // not initialised: the user is told which value and which limit, and
        // edits on.
        if (const std::vector<config::RefusedValue> refused = config::RefusedValues(record); !refused.empty()) {
            p.runtime().services().messageBox(config::RefusalText(refused));
            return;
        }
        s.stop = true;
        const bool errorIn = p.get(sz::ErrorIn).status;
        const sys::TimeStamp t0 = SetupZorvixOk(io, p, record);
        // With an incoming error nothing was sent and the instrument's clock kept
        // its origin; otherwise the instrument was reset and the new origin holds.
        if (!errorIn) s.t0 = t0;
    } else if (label == sz::Cancel.label) {
        p.set(sz::Cancel, false);
        p.set(sz::ConfigOut, p.get(sz::ConfigIn));
        s.stop = panel::NewBoolValue(e);
    } else if (label == sz::Help.label) {
        p.set(sz::Help, false);
        HelpZorvix(p.runtime(), exeDir, kSetupZorvixHelpPage);  // its error is not used
        FullScreen(p.runtime());
    } else if (label == sz::Period.label) {
        OnTimingEdit<double>(p, e, PeriodEdited);
    } else if (label == sz::TimerRate.label) {
        OnTimingEdit<double>(p, e, TimerRateEdited);
    } else if (label == sz::Size.label) {
        OnTimingEdit<uint16_t>(p, e, SizeEdited);
    } else if (label == sz::BlockRate.label) {
        OnTimingEdit<double>(p, e, BlockRateEdited);
    } else if (label == sz::Trigger.label) {
        if (const uint16_t* item = panel::ValueAs<uint16_t>(e.newValue)) TriggerModeLimits(p, *item);
    }
}

// One pass of the event loop: the next event, handled with the user's input
// held back. The input stays held until no event is pending: the guard of the
// timing rules counts the dialog's own events as the next ones to come, so a
// user's edit let in between them would be taken for one of them and dropped.
void SetupZorvixEvents(driver::DriverIo& io, panel::Panel& p, const std::filesystem::path& exeDir, LoopState& s) {
    const panel::Event e = p.waitForEvent(-1);
    if (e.type == panel::Event::Type::Stop) {
        s.windowClosed = true;
        s.stop = true;
        return;
    }
    if (e.type != panel::Event::Type::ValueChange) return;
    p.holdInput();
    HandleEvent(io, p, e, exeDir, s);
    if (p.pendingEvents() == 0) {
        // Settled: the start's rules put the stored period into the greyed
        // fields of "Immediate", and an averaging typed since changes the
        // probe's spacing there.
        ShowImmediateTiming(p);
        p.releaseInput();
    }
    p.runtime().pump();
}

}  // namespace

SetupZorvixResult SetupZorvix(driver::DriverIo& io, const sys::ErrorRecord& errorIn,
                              const config::ZorvixConfig& zorvixConfigIn, const driver::VisaResource& visaResource,
                              const std::filesystem::path& exeDir) {
    panel::Runtime& runtime = io.runtime;
    std::unique_ptr<panel::Panel> panelPtr = sz::SetupZorvixPanelData(runtime);
    panel::Panel& p = *panelPtr;
    p.set(sz::ErrorIn, errorIn);
    p.set(sz::ConfigIn, zorvixConfigIn);
    p.set(sz::VisaResourceIn, visaResource);
    runtime.openWindow(p);

    // The start's own events come first (see SetupZorvixEvents).
    p.holdInput();
    SetupZorvixBody(p);
    LoopState s;
    while (!s.stop) SetupZorvixEvents(io, p, exeDir, s);

    SetupZorvixResult result;
    // Stopping while the record was applied counts as a closed window too: the
    // application ends and nothing of the dialog is to be taken.
    result.windowClosed = s.windowClosed || runtime.stopRequested();
    if (result.windowClosed) {
        result.zorvixConfigOut = zorvixConfigIn;
        result.dupVisaResource = visaResource;
    } else {
        result.errorOut = p.get(sz::ErrorOut);
        result.zorvixConfigOut = p.get(sz::ConfigOut);
        result.dupVisaResource = p.get(sz::DupVisaResource);
        result.t0 = s.t0;
    }
    runtime.closeWindow(p);
    return result;
}

}  // namespace hm::dialogs
