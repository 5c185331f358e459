#include "controller/StateCases.h"
#include "measure/OverRange.h"
#include "screen/Highlight.h"
#include "screen/MainPanelControls.h"
#include "screen/PlotDisplay.h"

namespace hm::controller {

namespace ctl = screen::ctl;

StateQueue UIOverRange(Ctx& ctx) {
    panel::Panel& p = ctx.panel;
    // Whatever this state paints, the next "UI: Alarm" paints the alarm state again.
    p.set(ctl::AlarmT1, false);
    ctx.alarmRepaintPending = true;

    const bool wasX = p.get(ctl::OverRangeBxT1);
    const bool wasY = p.get(ctl::OverRangeByT1);
    const bool wasZ = p.get(ctl::OverRangeBzT1);
    const bool before = wasZ || wasY || wasX;

    const bool overX = measure::AxisOverRange(p, p.get(ctl::BxDft));
    const bool overY = measure::AxisOverRange(p, p.get(ctl::ByDft));
    const bool overZ = measure::AxisOverRange(p, p.get(ctl::BzDft));
    const bool any = overY || overZ || overX;

    screen::HighlightB(p, before != any, any);
    p.set(ctl::OverRangeBzT1, screen::HighlightBz(p, wasZ != overZ, overZ));
    p.set(ctl::OverRangeByT1, screen::HighlightBy(p, wasY != overY, overY));
    p.set(ctl::OverRangeBxT1, screen::HighlightBx(p, wasX != overX, overX));
    return SMEmptyState();
}

StateQueue UIAlarm(Ctx& ctx) {
    panel::Panel& p = ctx.panel;
    const bool alarm = p.get(ctl::Alarm);
    const bool changed = p.get(ctl::AlarmT1) != alarm || ctx.alarmRepaintPending;
    ctx.alarmRepaintPending = false;
    p.set(ctl::AlarmT1, screen::ShowAlarm(p, changed, alarm));
    return SMEmptyState();
}

// The charts start again, and the block on hand is shown under the new display
// type at once, as after a change of unit: no number of the type before stays
// under the new one until the next block (or for as long as Hold is on).
StateQueue UIPlotDisplay(Ctx& ctx) {
    panel::Panel& p = ctx.panel;
    screen::ApplyPlotDisplayFlags(p, screen::PlotDisplayFlags(p.get(ctl::DisplayTypePlot)));
    return {UIState::ClearPlot, UIState::Plot};
}

}  // namespace hm::controller
