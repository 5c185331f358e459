#pragma once
// The main routine: the main loop that runs one state per pass, the dispatch of a
// state to its case, and the start and end of the application.
#include <memory>

#include "controller/StateCases.h"
#include "platform/panel/Runtime.h"
#include "platform/visa/Visa.h"

namespace hm::controller {

struct CaseResult {
    StateQueue newStates;
    bool stop = false;
};

// Runs the case of one state. States without a case of their own ("UI: Flush SM",
// "UI: Idle", "UI: Unit" and values outside the enumeration) run the idle state
// with the time-out held in "Timeout".
CaseResult SMDispatch(Ctx& ctx, UIState nextState);

// Runs passes until a case asks to stop ("UI: Reset UIF"), the run-time stops
// at once, or it reports an internal failure. Once the main window has been
// closed, the pending states give way to the states of "Stop" (settings saved,
// the instrument reset, put to sleep and closed), which end the loop.
void SMLoop(Ctx& ctx, StateQueue statesQueue);

// The start-up queue.
StateQueue InitialQueue();

// Runs the main loop from the start-up queue.
void ZorvixRun(Ctx& ctx);

struct ZorvixOptions {
    std::filesystem::path executableDir;  // empty: the folder of the running executable
    std::function<void(UIState, const StateQueue&)> passObserver;
    // Called once the main panel exists, before the first pass (tests prepare it).
    std::function<void(panel::Panel&)> onMainPanel;
    // Takes the main panel when the routine ends, after its window has closed
    // (tests look at the final state); without it the panel is released.
    std::function<void(std::unique_ptr<panel::Panel>)> keepMainPanel;
};

// The main routine: builds the main window, runs the application in it and
// closes it. Gives an error when the window cannot be built; an internal failure
// is left in the run-time for the program entry to report.
sys::ErrorRecord Zorvix(panel::Runtime& runtime, visa::Visa& visa, ZorvixOptions options = {});

}  // namespace hm::controller
