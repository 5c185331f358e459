#pragma once
// The application's main window opened in the Qt view at a scale, on a virtual
// clock, for tests that look at what the view draws beside it or inside it.
#include <memory>

#include "platform/panel/Panel.h"
#include "platform/panel/Runtime.h"
#include "platform/qt/PanelWindow.h"
#include "platform/qt/QtView.h"
#include "platform/system/Clock.h"
#include "platform/system/UserServices.h"
#include "screen/MainPanelData.h"
#include "screen/MainPanelWindow.h"

namespace hm::qt::test {

struct ViewedMainWindow {
    explicit ViewedMainWindow(int scale) : view(runtime, ViewOptions{scale}) {
        built = !screen::MainPanelWindow(*mainPanel).status;
        runtime.openWindow(*mainPanel);
    }
    const PanelWindow* mainWindow() const { return view.windowFor(*mainPanel); }

    sys::VirtualClock clock;
    sys::HeadlessServices services;
    panel::Runtime runtime{clock, services};
    QtView view;
    std::unique_ptr<panel::Panel> mainPanel = screen::MainPanelData(runtime);
    bool built = false;  // the main window's layout was made without an error
};

}  // namespace hm::qt::test
