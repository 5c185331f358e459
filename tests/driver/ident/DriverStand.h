/*
 * Builds a bench around the simulated VISA layer. A virtual clock and headless services feed a
 * panel runtime, which backs a semaphore registry, and DriverIo bundles the simulator, registry
 * and runtime for the driver routines. The constructor opens a session on each configured
 * instrument, so tests can call routines at once.
 */
#pragma once
// The driver's routines against the simulated instrument on a virtual clock:
// everything a routine needs (DriverIo) and every instrument's session open.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "driver/VisaResource.h"
#include "driver/VisaServices.h"
#include "platform/panel/Runtime.h"
#include "platform/sim/SimulatedVisa.h"
#include "platform/system/Clock.h"
#include "platform/system/UserServices.h"
#include "platform/visa/NamedSemaphore.h"

namespace hm::driver::testing {

struct DriverStand {
    explicit DriverStand(std::vector<sim::InstrumentConfig> instruments = {sim::InstrumentConfig{}})
        : sim(clock, std::move(instruments)) {
        for (size_t i = 0; i < sim.instrumentCount(); ++i) open(resource(i));
    }

    void open(const VisaResource& name) { EXPECT_FALSE(VisaOpen(io, {}, name).errorOut.status) << name; }
    VisaResource resource(size_t index = 0) { return sim.instrument(index).resourceName(); }
    sim::SimulatedInstrument& instrument(size_t index = 0) { return sim.instrument(index); }

    // How many messages so far began with `prefix`.
    size_t sent(const std::string& prefix) const {
        const auto messages = sim.messages();
        return static_cast<size_t>(std::count_if(messages.begin(), messages.end(),
                                                 [&](const std::string& m) { return m.rfind(prefix, 0) == 0; }));
    }

    // Members are built in declaration order, and each uses ones above it: sim takes the clock,
    // and io takes sim, semaphores and runtime. This order must stay.
    sys::VirtualClock clock;
    sys::HeadlessServices services;
    panel::Runtime runtime{clock, services};
    visa::SemaphoreRegistry semaphores{runtime};
    sim::SimulatedVisa sim;
    DriverIo io{sim, semaphores, runtime};
};

inline sys::ErrorRecord SomeError() { return {true, -1073807343, "earlier routine"}; }

}  // namespace hm::driver::testing
