/*
 * Holds the run-time's hooks and flags. Waits choose between one sleep inside the platform and
 * short pumped slices, a platform close becomes either the application's close or a press of the
 * panel's close button, and open windows are tracked in opening order.
 */
#include "platform/panel/Runtime.h"

#include <algorithm>

#include "platform/panel/Panel.h"

namespace hm::panel {

namespace {
constexpr uint32_t kSliceMs = 5;
}

Runtime::Runtime(sys::Clock& clock, sys::UserServices& services)
    : clock_(clock), services_(services), realTime_(dynamic_cast<sys::SystemClock*>(&clock) != nullptr) {}

void Runtime::setPumpHook(std::function<void()> hook) {
    pumpWaits_ = false;
    if (hook)
        pump_ = [hook = std::move(hook)](uint32_t) { hook(); };
    else
        pump_ = nullptr;
}

void Runtime::setWaitingPumpHook(std::function<void(uint32_t waitMs)> hook) {
    pumpWaits_ = static_cast<bool>(hook);
    pump_ = std::move(hook);
}

void Runtime::cooperativeWait(uint32_t ms) {
    const uint32_t start = clock_.tickMs();
    for (;;) {
        const uint32_t elapsed = sys::TicksSince(clock_.tickMs(), start);
        if (waitsInPlatform())
            pumpAndWait(elapsed < ms ? ms - elapsed : 0);  // input ends the sleep early; the wait goes on
        else
            pump();
        if (stopRequested()) return;
        const uint32_t now = sys::TicksSince(clock_.tickMs(), start);
        if (now >= ms) return;
        if (!waitsInPlatform()) clock_.sleepMs(std::min(kSliceMs, ms - now));
    }
}

bool Runtime::windowClosedByUser(Panel& panel) {
    if (panel.closeButton().empty()) {
        requestClose();
        return true;
    }
    // Fed in as user input, so it is held while input is held and queues an event only when the
    // button is registered.
    panel.userInput(panel.closeButton(), Value{true});
    return false;
}

void Runtime::openWindow(Panel& panel) {
    windows_.push_back(&panel);
    if (opened_) opened_(panel);
}

void Runtime::closeWindow(Panel& panel) {
    auto it = std::find(windows_.begin(), windows_.end(), &panel);
    // A panel that was never opened, or is already closed, is left alone without calling the
    // closed hook.
    if (it == windows_.end()) return;
    windows_.erase(it);
    if (closed_) closed_(panel);
}

}  // namespace hm::panel
