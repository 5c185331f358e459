#include "dialogs/EditInstrumentSettings.h"

#include "dialogs/SetupZorvix.h"
#include "screen/MainPanelControls.h"

namespace hm::dialogs {

namespace ctl = screen::ctl;
using mainroutine::StateQueue;
using mainroutine::UIState;

StateQueue EditInstrumentSettings(mainroutine::Ctx& ctx, bool newValue) {
    if (!newValue) return mainroutine::SMEmptyState();
    panel::Panel& p = ctx.panel;
    p.set(ctl::SetupMeasure, false);
    const config::ZorvixConfig record = p.get(ctl::ZorvixConfig);
    const driver::VisaResource resource = p.get(ctl::VisaResource);

    const SetupZorvixResult r = SetupZorvix(ctx.io, sys::ErrorRecord{}, record, resource, ctx.executableDir);
    if (r.windowClosed) return mainroutine::SMEmptyState();  // the application is stopping

    p.set(ctl::ZorvixConfig, r.zorvixConfigOut);
    // Without continuous triggering measuring waits for the user to release Hold.
    p.set(ctl::Hold, !r.zorvixConfigOut.TrigContinuous);
    p.set(ctl::ErrorOut, r.errorOut);
    // Applying the record reset the instrument and mapped its time counter to
    // the clock afresh: the blocks that follow are stamped against that origin.
    if (r.t0) p.set(ctl::T0, *r.t0);
    if (r.errorOut.status) return {UIState::FlushSM, UIState::ZorvixError};
    return {UIState::ClearPlot, UIState::FullScreen};
}

}  // namespace hm::dialogs
