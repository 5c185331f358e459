#pragma once
// A headless main routine: the main panel with its events, a virtual clock,
// recorded desktop services and, unless a test brings one, no instrument.
#include <filesystem>
#include <memory>

#include "controller/MainLoop.h"
#include "mainroutine/MainContext.h"
#include "platform/panel/Runtime.h"
#include "platform/sim/SimulatedVisa.h"
#include "platform/system/Clock.h"
#include "platform/system/UserServices.h"
#include "platform/visa/NamedSemaphore.h"
#include "screen/MainPanelData.h"
#include "screen/MainPanelWindow.h"
#include "support/TestFolders.h"

namespace hm::test {

struct MainFixture {
    TempFolder exeFolder;  // the executable's folder: the settings file goes here
    sys::VirtualClock clock{1000};
    sys::HeadlessServices services;
    panel::Runtime runtime{clock, services};
    sim::SimulatedVisa noInstrument{clock, {}};  // a bus with nothing plugged in
    visa::SemaphoreRegistry semaphores{runtime};
    config::SettingsRecord defaults = config::DefaultSettings();
    std::unique_ptr<panel::Panel> mainPanel;
    std::unique_ptr<mainroutine::MainContext> ctx;

    explicit MainFixture(visa::Visa* visa = nullptr) {
        mainPanel = screen::MainPanelData(runtime);
        screen::MainPanelWindow(*mainPanel);
        useVisa(visa ? *visa : noInstrument);
    }
    panel::Panel& panel() { return *mainPanel; }
    // A bus made on this fixture's clock after it (declare it after the fixture).
    void useVisa(visa::Visa& visa) {
        ctx = std::make_unique<mainroutine::MainContext>(mainroutine::MainContext{
            *mainPanel, runtime, driver::DriverIo{visa, semaphores, runtime}, defaults, exeFolder.path(), {}});
    }
};

}  // namespace hm::test
