#pragma once
// The panel run-time's process-wide services: the clock, the stop flag, the pump
// that keeps windows painted during long steps, the windows that are open, and
// the desktop services. One Runtime lives for the whole program and is handed to
// every panel; nothing here is global.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/system/Clock.h"
#include "platform/system/FileWrites.h"
#include "platform/system/UserServices.h"

namespace hm::panel {

class Panel;

class Runtime {
  public:
    Runtime(sys::Clock& clock, sys::UserServices& services);
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    sys::Clock& clock() { return clock_; }
    sys::UserServices& services() { return services_; }
    // The system calls by which the recording file grows and is cut back:
    // nullptr (the system's) unless a test put a stand-in here.
    void setFileWrites(sys::FileWrites* writes) { fileWrites_ = writes; }
    sys::FileWrites* fileWrites() const { return fileWrites_; }

    // The user closed a window through the platform (the desktop's close
    // button). A dialog's window acts as a press of its close button
    // (Panel::setCloseButton) and stays until its routine closes it; a window
    // without one is the main window, and closing it ends the application
    // (requestClose). True when the window may go at once (the main window).
    bool windowClosedByUser(Panel& panel);

    // The main window was closed: every wait for the user (events, dialogs,
    // pauses) ends at its next check, and the main loop then ends the way its
    // "Stop" button does: settings saved, the instrument reset, put to sleep
    // and closed. Never cleared; a second close changes nothing.
    void requestClose() { close_ = true; }
    bool closeRequested() const { return close_; }
    // An immediate stop: every wait and the main loop end at their next check,
    // without saving or closing the instrument. Never cleared.
    void requestStop() { stop_ = true; }
    bool stoppedAtOnce() const { return stop_; }
    // Either of the two: the application is ending, so waits for the user end.
    bool stopRequested() const { return stop_ || close_; }

    // Processes pending window messages and redraws. Installed by the view; a
    // no-op without one. A pump never runs an application handler.
    void setPumpHook(std::function<void()> hook);
    // A pump that can also wait: given `waitMs` above 0 it processes pending
    // window messages, then sleeps inside the platform until the user gives
    // input to a panel, a window is closed through the platform, or `waitMs`
    // have passed (kNoDeadline: no time limit), whichever comes first.
    void setWaitingPumpHook(std::function<void(uint32_t waitMs)> hook);
    static constexpr uint32_t kNoDeadline = 0xFFFFFFFFu;
    void pump() {
        if (pump_) pump_(0);
    }

    // Whether a wait of the run-time sleeps inside the platform (one wake-up
    // per wait rather than one every few milliseconds): with a waiting pump on
    // the system clock. On any other clock (virtual time in tests) waits let
    // the clock run in short slices and pump between them.
    bool waitsInPlatform() const { return pumpWaits_ && realTime_; }
    // Pumps and sleeps inside the platform for at most `waitMs` (see
    // setWaitingPumpHook); only while waitsInPlatform().
    void pumpAndWait(uint32_t waitMs) {
        if (pump_) pump_(waitMs);
    }

    // Ends a pumpAndWait in progress, or the next one, from any thread: a worker
    // that has finished what the main thread waits for calls it. Installed by
    // the view (the hook must be safe to call from any thread); a no-op without.
    void setWakeHook(std::function<void()> hook) { wake_ = std::move(hook); }
    void wake() const {
        if (wake_) wake_();
    }

    // A wait of `ms` milliseconds that keeps the windows responsive and ends
    // early when the application stops.
    void cooperativeWait(uint32_t ms);

    // Windows: a panel is opened over the others (dialogs are modal) and closed
    // again; the view shows and hides a window for it.
    void openWindow(Panel& panel);
    void closeWindow(Panel& panel);
    const std::vector<Panel*>& openWindows() const { return windows_; }
    void setWindowHooks(std::function<void(Panel&)> opened, std::function<void(Panel&)> closed) {
        opened_ = std::move(opened);
        closed_ = std::move(closed);
    }

    // An internal failure of the run-time (memory exhausted, a control that
    // cannot be written): the main loop ends and the program entry reports it.
    void setInternalFailure(std::string text) {
        if (!failure_) failure_ = std::move(text);
    }
    const std::optional<std::string>& internalFailure() const { return failure_; }

  private:
    sys::Clock& clock_;
    sys::UserServices& services_;
    sys::FileWrites* fileWrites_ = nullptr;
    bool stop_ = false;
    bool close_ = false;
    bool realTime_ = false;   // the clock is the system's: time passes while the platform sleeps
    bool pumpWaits_ = false;  // the pump hook can sleep until input or a deadline
    std::function<void(uint32_t)> pump_;
    std::function<void()> wake_;
    std::function<void(Panel&)> opened_, closed_;
    std::vector<Panel*> windows_;
    std::optional<std::string> failure_;
};

}  // namespace hm::panel
