#include "controller/IdleHandlers.h"
#include "controller/IdleTimeouts.h"
#include "controller/StateCases.h"
#include "measure/PlotReset.h"
#include "screen/MainPanelControls.h"

namespace hm::controller {

namespace ctl = screen::ctl;

StateQueue IdleTimeout(Ctx& ctx) {
    panel::Panel& p = ctx.panel;
    const bool failed = p.get(ctl::Failed);
    const bool setupPage = p.get(ctl::TabControl) == ctl::kSetup;
    const bool review = p.get(ctl::Review);
    const bool hold = p.get(ctl::Hold);

    const StateQueue first = review ? StateQueue{UIState::Replay} : StateQueue{UIState::Measure};
    const bool skip = hold || failed;
    p.set(ctl::Timeout, hold ? kHoldTimeoutMs : kRunningTimeoutMs);
    p.set(ctl::HoldPlot, hold);
    p.set(ctl::HoldFile, hold);
    p.set(ctl::HoldSetup, hold);
    p.set(ctl::HoldNum, hold);

    // Runs at every time-out so that the point counter advances while held too.
    const StateQueue tail = measure::ResetPlotsRequest(ctx);
    const StateQueue part1 = skip ? SMEmptyState() : Join({first, {UIState::Plot}, tail});
    // While a retry chain's "UI: Open" is pending it searches once a second
    // already; asking for a list update here too would start one more retry chain
    // at every time-out, and the queue would grow without bound. Any other time
    // (also while "Failed" is on) the list follows the probes plugged in.
    const StateQueue part2 = (setupPage && !ctx.openPending) ? StateQueue{UIState::UpdateInstrList} : SMEmptyState();
    return Join({part1, part2});
}

StateQueue SMIdle(Ctx& ctx, int32_t timeoutMs) {
    panel::Panel& p = ctx.panel;
    const uint32_t start = ctx.runtime.clock().tickMs();
    panel::Event event = p.waitForEvent(start, timeoutMs);
    StateQueue request;
    switch (event.type) {
        case panel::Event::Type::Stop: return SMEmptyState();
        case panel::Event::Type::Timeout: request = IdleTimeout(ctx); break;
        case panel::Event::Type::ValueChange: {
            // The user's input waits until the handler has finished.
            p.holdInput();
            if (Handler handler = HandlerFor(event.label)) request = handler(ctx, event);
            p.releaseInput();
            break;
        }
    }
    ctx.runtime.pump();
    return request;
}

}  // namespace hm::controller
