#pragma once
// The main routine's states run one by one, headless, on a virtual clock with
// simulated probes: start the application up to its first idle wait, then hand
// the idle state one user input at a time and run what its handler asks for,
// up to the next idle wait. The test sees every pass and the instruments'
// transcript, and can look at the window between two steps.
#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "controller/MainLoop.h"
#include "controller/StateCases.h"
#include "mainroutine/MainContext.h"
#include "platform/panel/Runtime.h"
#include "platform/sim/SimulatedVisa.h"
#include "platform/system/Clock.h"
#include "platform/system/UserServices.h"
#include "platform/visa/NamedSemaphore.h"
#include "screen/MainPanelData.h"
#include "screen/MainPanelWindow.h"
#include "support/StatePrinting.h"
#include "support/TestFolders.h"
#include "support/WatchedVisa.h"

namespace hm::test {

struct LiveMain {
    TempFolder exeFolder;  // the executable's folder: settings and help pages
    sys::VirtualClock clock;
    sys::HeadlessServices services;
    panel::Runtime runtime{clock, services};
    sim::SimulatedVisa bus;
    WatchedVisa visa{bus};  // set visa.onWrite to look at the window during an exchange
    visa::SemaphoreRegistry semaphores{runtime};
    config::SettingsRecord defaults = config::DefaultSettings();
    std::unique_ptr<panel::Panel> mainPanel;
    std::unique_ptr<mainroutine::MainContext> ctx;
    std::vector<mainroutine::UIState> passes;  // every state run, in order
    mainroutine::StateQueue pending;           // what waits behind the idle wait reached last

    explicit LiveMain(std::vector<sim::InstrumentConfig> probes = {sim::InstrumentConfig{}}, uint32_t startTick = 1000)
        : clock(startTick), bus(clock, std::move(probes)) {
        mainPanel = screen::MainPanelData(runtime);
        screen::MainPanelWindow(*mainPanel);
        ctx = std::make_unique<mainroutine::MainContext>(mainroutine::MainContext{
            *mainPanel, runtime, driver::DriverIo{visa, semaphores, runtime}, defaults, exeFolder.path(), {}});
    }
    panel::Panel& panel() { return *mainPanel; }

    // Runs the states of `queue`, and of what they ask for, until the next
    // "UI: Idle" or the queue runs dry; gives the states run.
    std::vector<mainroutine::UIState> runUntilIdle(mainroutine::StateQueue queue, size_t limit = 500) {
        std::vector<mainroutine::UIState> run;
        while (!queue.empty() && run.size() < limit && !runtime.stopRequested()) {
            mainroutine::NextState next = mainroutine::SMGetNextState(std::move(queue));
            // As the main loop keeps it: whether a "UI: Open" waits in the queue.
            ctx->openPending = std::find(next.statesQueueOut.begin(), next.statesQueueOut.end(),
                                         mainroutine::UIState::Open) != next.statesQueueOut.end();
            if (next.nextState == mainroutine::UIState::Idle) {
                pending = std::move(next.statesQueueOut);
                return run;
            }
            run.push_back(next.nextState);
            passes.push_back(next.nextState);
            controller::CaseResult result = controller::SMDispatch(*ctx, next.nextState);
            queue = mainroutine::SMInsertState(result.newStates, std::move(next.statesQueueOut));
            if (result.stop) break;
        }
        pending = std::move(queue);
        return run;
    }

    // The start-up chain up to the first idle wait after the instrument was
    // initialised (or found missing).
    std::vector<mainroutine::UIState> start() {
        std::vector<mainroutine::UIState> run = runUntilIdle(controller::InitialQueue());
        drainEvents();
        return run;
    }

    // Handles the value changes still pending (the states write some as value
    // changes), so that the next input is the one the idle state takes.
    void drainEvents() {
        for (int i = 0; i < 20 && mainPanel->pendingEvents() > 0; ++i) handleNext();
    }

    // One user input handled by the idle state, then its request run up to the
    // next idle wait; gives the handler's request.
    mainroutine::StateQueue input(std::string_view label, const panel::Value& value) {
        drainEvents();
        mainPanel->userInput(label, value);
        return handleNext();
    }
    // The idle state takes the oldest pending event; its request runs up to the
    // next idle wait.
    mainroutine::StateQueue handleNext() {
        mainroutine::StateQueue request = controller::SMIdle(*ctx, 0);
        // As the main loop does: the request goes behind what waits, or drops it.
        lastRun = runUntilIdle(mainroutine::SMInsertState(request, std::move(pending)));
        return request;
    }
    std::vector<mainroutine::UIState> lastRun;  // the states the last handled input led to

    // The messages the instruments received, as sent, with their time-outs.
    struct Sent {
        std::string text;
        uint32_t timeoutMs;
    };
    std::vector<Sent> sent() const {
        std::vector<Sent> out;
        for (const auto& e : bus.transcript())
            if (e.kind == sim::TranscriptEntry::Kind::Message) out.push_back({e.text, e.timeoutMs});
        return out;
    }
    size_t sentCount(std::string_view prefix) const {
        size_t n = 0;
        for (const auto& s : sent()) n += s.text.rfind(prefix, 0) == 0;
        return n;
    }
};

}  // namespace hm::test
