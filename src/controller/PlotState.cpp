// "UI: Plot": shows the block that "UI: Measure" or "UI: Replay" left in the
// block controls: the last sample per axis, the over-range bars, the 3D
// direction view, the processing of the display type and the indicators in the
// chosen unit; asks for "UI: Alarm" when an alarm test ran and the last status
// code was not over range. A change of display type or unit runs it again on
// the block on hand; with no block on hand the readings show as absent.
#include <span>

#include "controller/StateCases.h"
#include "measure/Field3D.h"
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

// Element k of `a`, 0.0 when k lies outside it.
double At(std::span<const double> a, ptrdiff_t k) {
    return k >= 0 && static_cast<size_t>(k) < a.size() ? a[static_cast<size_t>(k)] : 0.0;
}

void ShowDirection(panel::Panel& p, const measure::Field3DInputs& in) {
    const measure::Field3DOutline outline = measure::Field3DPoints(in);
    const panel::Control& shown = p.control(ctl::Direction3D);
    if (shown.picture && measure::ShowsOutline(*shown.picture, outline)) return;  // nothing to redraw
    panel::Control& picture = p.edit(ctl::Direction3D);
    if (picture.picture) measure::Field3D(in, *picture.picture);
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

    // Last samples: the position comes from "Bz Array" and is used in all four.
    const std::span<const double> b = ArrayOf(p, ctl::BArray), bx = ArrayOf(p, ctl::BxArray),
                                  by = ArrayOf(p, ctl::ByArray), bz = ArrayOf(p, ctl::BzArray);
    const ptrdiff_t k = static_cast<ptrdiff_t>(bz.size()) - 1;
    const double lastB = At(b, k), lastBx = At(bx, k), lastBy = At(by, k), lastBz = At(bz, k);
    p.set(ctl::ByDft, lastBy);
    p.set(ctl::BzDft, lastBz);
    p.set(ctl::BxDft, lastBx);

    const double overRange = measure::OverRangeBar(p, lastBx, lastBy, lastBz);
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
    in.waveforms = {{t0, dt, b}, {t0, dt, bx}, {t0, dt, by}, {t0, dt, bz}};

    ShowDirection(p, {.dx = p.get(ctl::Dx),
                      .FloorHeight2 = p.get(ctl::FloorHalfHeight),
                      .dy = p.get(ctl::Dy),
                      .FloorWidth2 = p.get(ctl::FloorHalfWidth),
                      .Axies3D = p.get(ctl::RefAxis3D),
                      .Bz = lastBz,
                      .By = lastBy,
                      .Bx = lastBx,
                      .B = lastB});

    // Nothing on hand (at start, after a change into or out of "ADC", after new
    // settings): no number of another display type or unit stays in view.
    if (!screen::HoldsBlock(p)) {
        screen::ShowNoReading(p);
        return SMEmptyState();
    }
    in.firstShowing = measure::FirstShowing(ctx);
    const measure::BlockResult r = measure::ProcessBlock(ctx, in);
    ShowFieldValues(p, r, in.divisor);

    if (r.alarmFlag && notOverRange) return {UIState::Alarm};
    return SMEmptyState();
}

}  // namespace hm::controller
