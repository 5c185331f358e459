/*
 * Runs the bus-trigger dialog as a modal loop. The panel is filled from the inputs, opened full
 * screen, and then waits for one event at a time. A press of "Trigger" sends one trigger, a
 * time-out or "Cancel" aborts through AbortWith, and a platform stop leaves the loop at once.
 * LoopState carries the error record and the session from one handler to the next, so each VISA
 * call chains onto the record of the call before it. The outputs are written back to the panel and
 * returned unless the window was closed.
 */
#include "driver/WaitForBusTrigger.h"

#include <memory>

#include "driver/BusTriggerPanel.h"
#include "driver/TRIGger.h"
#include "driver/VisaServices.h"
#include "platform/panel/Panel.h"
#include "platform/panel/Runtime.h"

namespace hm::driver {

namespace {

// What one handled event leaves for the next.
struct LoopState {
    sys::ErrorRecord error;
    VisaResource session;
    bool done = false;
};

// Time-out and cancel end alike: hold measuring, abort the block, and give the
// dialog's own record (a failed abort stays hidden behind it).
void AbortWith(DriverIo& io, panel::Panel& p, LoopState& s, const sys::ErrorRecord& record) {
    p.set(bustrig::HoldOut, true);
    TriggerResult r = TRIGger(io, s.error, s.session, TriggerFunction::ABORt);
    s.error = sys::MergeErrors(record, r.errorOut);
    s.session = r.dupVisaResource;
    s.done = true;
}

void OnTrigger(DriverIo& io, panel::Panel& p, LoopState& s) {
    p.set(bustrig::Trigger, false);
    // The count rises before the trigger is sent; for example, with "No. requested" 3 and 2 sent,
    // this press makes 3, sets `done` and still triggers.
    const uint16_t sent = static_cast<uint16_t>(p.get(bustrig::Triggers) + 1);
    p.set(bustrig::Triggers, sent);
    s.done = sent >= p.get(bustrig::NoRequested);
    // Each press resets "Hold Out" to the current "Hold In".
    p.set(bustrig::HoldOut, p.get(bustrig::HoldIn));
    // The trigger of the press that completes the count is still sent.
    VisaResult r = VisaTrig(io, s.error, s.session);
    s.error = r.errorOut;
    s.session = r.dupVisaResource;
}

}  // namespace

WaitForBusTriggerResult WaitForBusTrigger(DriverIo& io, int32_t timeoutMs, const sys::ErrorRecord& errorIn, bool holdIn,
                                          uint16_t noRequested, const VisaResource& visaResource,
                                          const ShowHelpPage& showHelpPage) {
    panel::Runtime& runtime = io.runtime;
    std::unique_ptr<panel::Panel> panelPtr = bustrig::BusTriggerPanelData(runtime);
    panel::Panel& p = *panelPtr;
    p.set(bustrig::TimeoutMs, timeoutMs);
    p.set(bustrig::ErrorIn, errorIn);
    p.set(bustrig::HoldIn, holdIn);
    p.set(bustrig::NoRequested, noRequested);
    p.set(bustrig::VisaResourceIn, visaResource);
    runtime.openWindow(p);

    // The count is zeroed after the window opens, so every call starts from zero.
    p.set(bustrig::Triggers, uint16_t{0});
    runtime.services().pdaFullScreen({.showKeyboard = false, .showKeyboardButton = false, .fullScreen = true});

    // The loop's record starts as `errorIn`, so an incoming error reaches every trigger and abort
    // call.
    LoopState s{errorIn, visaResource, false};
    bool closed = false;
    while (!s.done) {
        // Counted from the start of each wait, so every handled press starts it anew.
        const panel::Event e = p.waitForEvent(p.get(bustrig::TimeoutMs));
        // A stop leaves without ":ABOR" and without writing any outputs.
        if (e.type == panel::Event::Type::Stop) {
            closed = true;
            break;
        }
        if (e.type == panel::Event::Type::Timeout) {
            AbortWith(io, p, s, kBusTriggerTimeoutError);
        } else if (e.label == bustrig::Cancel.label) {
            // Only the change to true is handled; the release event of the button is skipped.
            if (!panel::NewBoolValue(e)) continue;
            p.set(bustrig::Cancel, false);
            AbortWith(io, p, s, kBusTriggerCancelError);
        } else if (e.label == bustrig::Trigger.label) {
            if (panel::NewBoolValue(e)) OnTrigger(io, p, s);
        } else if (e.label == bustrig::Help.label) {
            p.set(bustrig::Help, false);
            // An empty `showHelpPage` makes "Help" only reset the button; otherwise the call
            // blocks until the help window closes.
            if (showHelpPage) showHelpPage(kBusTriggerHelpPage);
        }
    }

    WaitForBusTriggerResult result;
    if (closed) {
        // Only the resource and the flag are set; the other outputs keep their defaults and are
        // not to be used.
        result.dupVisaResource = visaResource;
        result.windowClosed = true;
    } else {
        p.set(bustrig::ErrorOut, s.error);
        p.set(bustrig::DupVisaResource, s.session);
        result = {s.error, p.get(bustrig::HoldOut), p.get(bustrig::Triggers), s.session, false};
    }
    // The window is closed on both paths before the result goes back.
    runtime.closeWindow(p);
    return result;
}

}  // namespace hm::driver
