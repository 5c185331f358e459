#pragma once
// The application's windows (the main window and the dialogs), each opened on
// its own in the Qt view at a scale, on a virtual clock, for tests that look at
// every control of every window.
#include <functional>
#include <memory>
#include <vector>

#include "dialogs/SetupAlarmPanel.h"
#include "dialogs/SetupZorvixPanel.h"
#include "driver/BusTriggerPanel.h"
#include "platform/panel/Panel.h"
#include "platform/panel/Runtime.h"
#include "platform/qt/PanelWindow.h"
#include "platform/qt/QtView.h"
#include "platform/system/Clock.h"
#include "platform/system/UserServices.h"
#include "screen/MainPanelData.h"
#include "screen/MainPanelWindow.h"

namespace hm::qt::test {

struct AppWindow {
    const char* name;
    std::function<std::unique_ptr<panel::Panel>(panel::Runtime&)> make;
};

inline const std::vector<AppWindow>& AppWindows() {
    static const std::vector<AppWindow> windows = {
        {"main window",
         [](panel::Runtime& r) {
             auto p = screen::MainPanelData(r);
             screen::MainPanelLayout(*p);
             return p;
         }},
        {"instrument setup", dialogs::setupzorvix::SetupZorvixPanelData},
        {"alarm setup", dialogs::setupalarm::SetupAlarmPanelData},
        {"bus trigger", driver::bustrig::BusTriggerPanelData},
    };
    return windows;
}

// One of them, open in its window.
struct ViewedWindow {
    ViewedWindow(const AppWindow& app, int scale) : view(runtime, ViewOptions{scale}), panel(app.make(runtime)) {
        runtime.openWindow(*panel);
        runtime.pump();
        window = view.windowFor(*panel);
    }
    ~ViewedWindow() { runtime.closeWindow(*panel); }
    ViewedWindow(const ViewedWindow&) = delete;
    ViewedWindow& operator=(const ViewedWindow&) = delete;

    sys::VirtualClock clock;
    sys::HeadlessServices services;
    panel::Runtime runtime{clock, services};
    QtView view;
    std::unique_ptr<panel::Panel> panel;
    PanelWindow* window = nullptr;
};

}  // namespace hm::qt::test
