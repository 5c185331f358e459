#pragma once
// The panel run-time's process-wide services: the clock, the stop flag, the pump
// that keeps windows painted during long steps, the windows that are open, and
// the desktop services. One Runtime lives for the whole program and is handed to
// every panel; nothing here is global.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/system/Clock.h"
#include "platform/system/UserServices.h"

namespace hm::panel {

class Panel;

class Runtime {
  public:
    Runtime(sys::Clock& clock, sys::UserServices& services) : clock_(clock), services_(services) {}
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    sys::Clock& clock() { return clock_; }
    sys::UserServices& services() { return services_; }

    // Set when any window is closed through the platform; never cleared.
    bool stopRequested() const { return stop_; }
    void requestStop() { stop_ = true; }

    // Processes pending window messages and redraws. Installed by the view; a
    // no-op without one. A pump never runs an application handler.
    void setPumpHook(std::function<void()> hook) { pump_ = std::move(hook); }
    void pump() {
        if (pump_) pump_();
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
    bool stop_ = false;
    std::function<void()> pump_;
    std::function<void(Panel&)> opened_, closed_;
    std::vector<Panel*> windows_;
    std::optional<std::string> failure_;
};

}  // namespace hm::panel
