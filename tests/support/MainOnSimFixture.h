#pragma once
// The main routine's data on a simulated bus: the main panel with its events,
// the simulated probes and the run-time on one virtual clock, and the start-up
// states that open and initialise a probe, so that a test can run one state or
// one handler at a time against a live instrument.
#include <filesystem>
#include <memory>
#include <vector>

#include "controller/StateCases.h"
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

struct MainOnSimFixture {
    TempFolder exeFolder;  // the executable's folder
    sys::VirtualClock clock{1000};
    sys::HeadlessServices services;
    panel::Runtime runtime{clock, services};
    sim::SimulatedVisa bus;
    visa::SemaphoreRegistry semaphores{runtime};
    config::SettingsRecord defaults = config::DefaultSettings();
    std::unique_ptr<panel::Panel> mainPanel;
    std::unique_ptr<mainroutine::MainContext> ctx;

    // Plugs in the given probes (by default one, serial 0A5C0123).
    explicit MainOnSimFixture(std::vector<sim::InstrumentConfig> probes = {sim::InstrumentConfig{}})
        : bus(clock, std::move(probes)) {
        mainPanel = screen::MainPanelData(runtime);
        screen::MainPanelWindow(*mainPanel);
        ctx = std::make_unique<mainroutine::MainContext>(mainroutine::MainContext{
            *mainPanel, runtime, driver::DriverIo{bus, semaphores, runtime}, defaults, exeFolder.path(), {}});
    }
    panel::Panel& panel() { return *mainPanel; }

    // "UI: Open", "UI: Init Start" and "UI: Init" as the start-up runs them, on
    // the record in "ZorvixConfig"; false when one of them asked for anything
    // but the next of these states (an error, no instrument, old firmware).
    bool startInstrument() {
        using controller::UIState;
        if (controller::UIOpen(*ctx) != controller::StateQueue{UIState::Initializing}) return false;
        if (controller::UIInitStart(*ctx) != controller::StateQueue{UIState::Init}) return false;
        const controller::StateQueue finished = controller::UIInit(*ctx);
        return !finished.empty() && finished.front() != UIState::FailedToInitialize;
    }
};

}  // namespace hm::test
