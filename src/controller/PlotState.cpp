// "UI: Plot": shows the block that "UI: Measure" or "UI: Replay" left in the
// block controls: the last sample per axis, the over-range bars, the 3D
// direction view, the processing of the display type and the indicators in the
// chosen unit; asks for "UI: Alarm" when an alarm test ran and the last status
// code was not over range. A change of display type or unit runs it again on
// the block on hand; with no block on hand the readings show as absent.
#include <span>

#include "controller/StateCases.h"
#include "measure/OverRange.h"
#include "measure/ProcessBlock.h"
#include "screen/BlockOnHand.h"
#include "screen/MainPanelControls.h"
#include "screen/UnitsChange.h"

namespace hm::controller {

namespace ctl = screen::ctl;

namespace {

// The block arrays are read where they lie, without a copy.
std::span<const double> ArrayOf(const panel::Panel& p, const panel::ControlId<ctl::Doubles>& id) {
    if (const ctl::Doubles* v = panel::ValueAs<ctl::Doubles>(p.value(id.label))) return *v;
    return {};
}

// The numeric indicators in the chosen unit.
void ShowFieldValues(panel::Panel& p, const measure::BlockResult& r, double divisor) {
    p.set(ctl::Bz, r.Bz / divisor);
    p.set(ctl::By, r.By / divisor);
    p.set(ctl::Bx, r.Bx / divisor);
    const double shownB = r.B / divisor;
    p.set(ctl::BSetup, shownB);
    p.set(ctl::BNum, shownB);
    p.set(ctl::BPlotValue, shownB);
    p.set(ctl::BFile, shownB);
}

}  // namespace

StateQueue UIPlot(Ctx& ctx) {
    panel::Panel& p = ctx.panel;

    const measure::LastSamples last = measure::LastSamplesOf(p);
    p.set(ctl::ByDft, last.By);
    p.set(ctl::BzDft, last.Bz);
    p.set(ctl::BxDft, last.Bx);

    const double overRange = measure::OverRangeBar(p, last.Bx, last.By, last.Bz);
    p.set(ctl::OverRangeSetup, overRange);
    p.set(ctl::OverRangeNum, overRange);

    measure::BlockInputs in;
    const sys::TimeStamp t0 = p.get(ctl::Timestamp);
    // A "Divisor" that is 0 or not a number divides by 1, as every divider of it does.
    in.divisor = screen::UsableDivisor(p.get(ctl::Divisor));
    in.displayType = p.get(ctl::DisplayTypePlot);
    in.maxB = p.get(ctl::MaxB);
    in.maxBx = p.get(ctl::MaxBx);
    in.maxBy = p.get(ctl::MaxBy);
    in.maxBz = p.get(ctl::MaxBz);
    in.alarmConfig = p.get(ctl::AlarmConfig);
    const bool notOverRange = !measure::OverRangeReported(p);
    const double dt = p.get(ctl::SamplePeriod);
    in.waveforms = {{t0, dt, ArrayOf(p, ctl::BArray)},
                    {t0, dt, ArrayOf(p, ctl::BxArray)},
                    {t0, dt, ArrayOf(p, ctl::ByArray)},
                    {t0, dt, ArrayOf(p, ctl::BzArray)}};

    measure::ShowDirection(p, last);

    // Nothing on hand (at start, after a change into or out of "ADC", after new
    // settings): no number of another display type or unit stays in view.
    if (!screen::HoldsBlock(p)) {
        screen::ShowNoReading(p);
        return SMEmptyState();
    }
    in.firstShowing = measure::MarkBlockShown(ctx);
    const measure::BlockResult r = measure::ProcessBlock(ctx, in);
    ShowFieldValues(p, r, in.divisor);

    if (r.alarmFlag && notOverRange) return {UIState::Alarm};
    return SMEmptyState();
}

}  // namespace hm::controller
