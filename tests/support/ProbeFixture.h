#pragma once
// A headless main routine with a simulated probe on the same virtual clock,
// brought to where the start-up chain leaves it: start values shown, the probe
// found, identified and configured with the given record, the thermometer's
// full scale set. State cases then run one by one on it.
#include "controller/StateCases.h"
#include "driver/ZorvixConfigRecord.h"
#include "platform/sim/SimulatedVisa.h"
#include "screen/MainPanelControls.h"
#include "support/MainOnSimFixture.h"

namespace hm::test {

struct ProbeFixture : MainOnSimFixture {
    // Whether the start-up chain reached the end of "UI: Init" without an error.
    bool initialised = false;

    explicit ProbeFixture(const config::ZorvixConfig& config = {}, sim::InstrumentConfig probe = {})
        : MainOnSimFixture({std::move(probe)}) {
        panel().set(screen::ctl::ZorvixConfig, config);
        using namespace controller;
        UIInitVariables(*ctx);
        initialised = UIOpen(*ctx) == StateQueue{UIState::Initializing};
        UIInitializing(*ctx);
        initialised = initialised && UIInitStart(*ctx) == StateQueue{UIState::Init};
        initialised = initialised && UIInit(*ctx).back() != UIState::FailedToInitialize;
        UIThermometerDisplay(*ctx);
        TakePendingEvents();
        bus.clearTranscript();
    }
    // The value changes the start-up signalled are handled, one per idle pass,
    // as before the first measurement: nothing is left for a wait to take as the user's input.
    void TakePendingEvents() {
        while (panel().pendingEvents() > 0) controller::SMIdle(*ctx, 0);
    }
    sim::SimulatedInstrument& probe() { return bus.instrument(); }
};

}  // namespace hm::test
