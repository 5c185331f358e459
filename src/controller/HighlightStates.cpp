#include <cmath>

#include "controller/StateCases.h"
#include "measure/AcquireSteps.h"
#include "platform/system/TolerantCompare.h"
#include "screen/Highlight.h"
#include "screen/MainPanelControls.h"
#include "screen/PlotDisplay.h"
#include "screen/UnitsChange.h"

namespace hm::controller {

namespace ctl = screen::ctl;

namespace {

// An axis is over range when the magnitude of its last sample reaches full
// scale; a sample that is not a number never does.
bool OverRange(double lastSample, double scaleMax) {
    return sys::TolerantGreaterOrEqual(std::fabs(lastSample), scaleMax);
}

}  // namespace

StateQueue UIOverRange(Ctx& ctx) {
    panel::Panel& p = ctx.panel;
    // Whatever this state paints, the next "UI: Alarm" paints the alarm state again.
    p.set(ctl::AlarmT1, false);
    ctx.alarmRepaintPending = true;

    const bool wasX = p.get(ctl::OverRangeBxT1);
    const bool wasY = p.get(ctl::OverRangeByT1);
    const bool wasZ = p.get(ctl::OverRangeBzT1);
    const bool before = wasZ || wasY || wasX;

    // In "ADC" the samples are converter counts, which no full scale in
    // microtesla can judge: the instrument's own status of this pass decides.
    // It names no axis, so every axis shows it.
    const bool raw = screen::AdcSelected(p);
    const bool statusOver = p.get(ctl::CodeT1) == measure::kOverRange;
    const double scaleMax = p.get(ctl::ScaleMax);
    const auto over = [&](double lastSample) { return raw ? statusOver : OverRange(lastSample, scaleMax); };
    const bool overX = over(p.get(ctl::BxDft));
    const bool overY = over(p.get(ctl::ByDft));
    const bool overZ = over(p.get(ctl::BzDft));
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

StateQueue UIPlotDisplay(Ctx& ctx) {
    panel::Panel& p = ctx.panel;
    screen::ApplyPlotDisplayFlags(p, screen::PlotDisplayFlags(p.get(ctl::DisplayTypePlot)));
    return {UIState::ClearPlot};
}

}  // namespace hm::controller
