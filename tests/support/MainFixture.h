#pragma once
// A headless main routine: the main panel with its events, a virtual clock,
// recorded desktop services and no instrument, for tests of states and handlers.
#include <filesystem>
#include <memory>

#include "controller/MainLoop.h"
#include "platform/panel/Runtime.h"
#include "platform/system/Clock.h"
#include "platform/system/UserServices.h"
#include "platform/visa/NamedSemaphore.h"
#include "screen/MainContext.h"
#include "screen/MainPanelData.h"
#include "screen/MainPanelWindow.h"
#include "support/NullVisa.h"

namespace hm::test {

struct MainFixture {
    sys::VirtualClock clock{1000};
    sys::HeadlessServices services;
    panel::Runtime runtime{clock, services};
    NullVisa nullVisa;
    visa::SemaphoreRegistry semaphores{runtime};
    config::SettingsRecord defaults = config::DefaultSettings();
    std::unique_ptr<panel::Panel> mainPanel;
    std::unique_ptr<screen::MainContext> ctx;

    explicit MainFixture(visa::Visa* visa = nullptr, std::filesystem::path exeDir = std::filesystem::temp_directory_path()) {
        mainPanel = screen::MainPanelData(runtime);
        screen::MainPanelWindow(*mainPanel);
        ctx = std::make_unique<screen::MainContext>(screen::MainContext{
            *mainPanel, runtime, driver::DriverIo{visa ? *visa : nullVisa, semaphores, runtime}, defaults,
            std::move(exeDir), {}});
    }
    panel::Panel& panel() { return *mainPanel; }
};

}  // namespace hm::test
