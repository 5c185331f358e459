#pragma once
// A headless main routine with a simulated probe on the same virtual clock,
// brought to where the start-up chain leaves it: start values shown, the probe
// found, identified and configured with the given record, the thermometer's
// full scale set. State cases then run one by one on it.
#include <memory>

#include "controller/StateCases.h"
#include "driver/ZorvixConfigRecord.h"
#include "mainroutine/MainContext.h"
#include "platform/panel/Runtime.h"
#include "platform/sim/SimulatedVisa.h"
#include "platform/system/Clock.h"
#include "platform/system/UserServices.h"
#include "platform/visa/NamedSemaphore.h"
#include "screen/MainPanelControls.h"
#include "screen/MainPanelData.h"
#include "screen/MainPanelWindow.h"
#include "support/TestFolders.h"

namespace hm::test {

struct ProbeFixture {
    TempFolder exeFolder;
    sys::VirtualClock clock{1000};
    sys::HeadlessServices services;
    panel::Runtime runtime{clock, services};
    sim::SimulatedVisa bus;
    visa::SemaphoreRegistry semaphores{runtime};
    config::SettingsRecord defaults = config::DefaultSettings();
    std::unique_ptr<panel::Panel> mainPanel;
    std::unique_ptr<mainroutine::MainContext> ctx;
    // Whether the start-up chain reached the end of "UI: Init" without an error.
    bool initialised = false;

    explicit ProbeFixture(const config::ZorvixConfig& config = {}, sim::InstrumentConfig probe = {})
        : bus(clock, {std::move(probe)}) {
        mainPanel = screen::MainPanelData(runtime);
        screen::MainPanelWindow(*mainPanel);
        ctx = std::make_unique<mainroutine::MainContext>(mainroutine::MainContext{
            *mainPanel, runtime, driver::DriverIo{bus, semaphores, runtime}, defaults, exeFolder.path(), {}});
        panel().set(screen::ctl::ZorvixConfig, config);
        using namespace controller;
        UIInitVariables(*ctx);
        initialised = UIOpen(*ctx) == StateQueue{UIState::Initializing};
        UIInitializing(*ctx);
        initialised = initialised && UIInitStart(*ctx) == StateQueue{UIState::Init};
        initialised = initialised && UIInit(*ctx).back() != UIState::FailedToInitialize;
        UIThermometerDisplay(*ctx);
        bus.clearTranscript();
    }
    panel::Panel& panel() { return *mainPanel; }
    sim::SimulatedInstrument& probe() { return bus.instrument(); }
};

}  // namespace hm::test
