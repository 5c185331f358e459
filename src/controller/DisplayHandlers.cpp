#include "controller/IdleHandlers.h"
#include "driver/ZorvixConfig.h"
#include "measure/ProcessBlock.h"
#include "measure/RunningMaxima.h"
#include "measure/TargetFrequency.h"
#include "measure/ZeroOffset.h"
#include "screen/Highlight.h"
#include "screen/HoldButton.h"
#include "screen/MainPanelControls.h"
#include "screen/PlotVisibility.h"
#include "screen/UnitsChange.h"

namespace hm::controller {

namespace ctl = screen::ctl;

namespace {

// The event's value as a T; T's zero when it holds another type.
template <class T>
T ValueOf(const panel::Value& v) {
    const T* p = panel::ValueAs<T>(v);
    return p ? *p : T{};
}

}  // namespace

// The window shows the chosen page itself; the idle time-out reads the page.
StateQueue OnTabControl(Ctx&, const panel::Event&) { return SMEmptyState(); }

StateQueue OnHoldButton(Ctx& ctx, const panel::Event& e) {
    screen::HoldPress(ctx, panel::NewBoolValue(e));
    return SMEmptyState();
}

StateQueue OnUnits(Ctx& ctx, const panel::Event& e) {
    return screen::UnitsChange(ctx, ValueOf<uint8_t>(e.oldValue), ValueOf<uint8_t>(e.newValue),
                               measure::ResetMaxValues);
}

// The two display-type rings always show the same type. A type that watches
// another alarm group (or none) takes the alarm colours of the old one away at
// once; the block on hand, shown again under the new type, paints the new
// group's test (a group that watches nothing paints nothing). The type before
// is the event's old value: the ring that raised the event already holds the
// new one, whichever of the two it is.
StateQueue OnDisplayType(Ctx& ctx, const panel::Event& e) {
    panel::Panel& p = ctx.panel;
    const uint16_t type = ValueOf<uint16_t>(e.newValue);
    if (screen::WatchedAlarmGroup(type) != screen::WatchedAlarmGroup(ValueOf<uint16_t>(e.oldValue)))
        screen::ClearAlarmColours(p);
    config::UIFConfig uif = p.get(ctl::UIFConfig);
    uif.DisplayType = type;
    p.set(ctl::UIFConfig, uif);
    p.set(ctl::DisplayTypePlot, type);
    p.set(ctl::DisplayTypeNum, type);
    return {UIState::PlotDisplay};
}

// The direction view is drawn again against the new axis at once, from the
// block on hand, also while Hold is on.
StateQueue OnRefAxis3D(Ctx& ctx, const panel::Event& e) {
    panel::Panel& p = ctx.panel;
    config::UIFConfig uif = p.get(ctl::UIFConfig);
    uif.RefAxis3D = ValueOf<uint16_t>(e.newValue);
    p.set(ctl::UIFConfig, uif);
    measure::ShowDirection(p, measure::LastSamplesOf(p));
    return SMEmptyState();
}

StateQueue OnTargetFrequency(Ctx& ctx, const panel::Event&) { return measure::TargetFrequencySearch(ctx); }

// Each box keeps its own plot enable and shows or hides its channel on the charts.
StateQueue OnPlotEnable(Ctx& ctx, const panel::Event& e) {
    panel::Panel& p = ctx.panel;
    const bool on = panel::NewBoolValue(e);
    config::UIFConfig uif = p.get(ctl::UIFConfig);
    if (e.label == ctl::BPlot.label)
        uif.BPlotEnable = on;
    else if (e.label == ctl::BxPlot.label)
        uif.BxPlotEnable = on;
    else if (e.label == ctl::ByPlot.label)
        uif.ByPlotEnable = on;
    else if (e.label == ctl::BzPlot.label)
        uif.BzPlotEnable = on;
    p.set(ctl::UIFConfig, uif);
    screen::ApplyPlotVisibility(p, uif);
    return SMEmptyState();
}

// The range goes to the instrument with the whole configuration, which renews
// the time origin. The record keeps the new range also after an error, so the
// next initialisation applies it.
StateQueue OnRange(Ctx& ctx, const panel::Event& e) {
    panel::Panel& p = ctx.panel;
    config::ZorvixConfig record = p.get(ctl::ZorvixConfig);
    record.Range = ValueOf<uint16_t>(e.newValue);
    const driver::ZorvixConfigResult applied = driver::ZorvixConfig(ctx.io, {}, record, p.get(ctl::VisaResource));
    p.set(ctl::T0, applied.t0);
    p.set(ctl::ErrorOut, applied.errorOut);
    p.set(ctl::ZorvixConfig, record);
    if (applied.errorOut.status) return {UIState::FlushSM, UIState::ZorvixError};
    return {UIState::ThermometerDisplay};
}

// After the zeroing the instrument is set up again with a new time origin. A
// zeroing given up because the application is ending asks for nothing more:
// the stop that gave it up ends the application next.
StateQueue OnOffset(Ctx& ctx, const panel::Event& e) {
    const measure::ZeroOffsetResult zeroed = measure::ZeroOffset(ctx, panel::NewBoolValue(e));
    if (zeroed.givenUp) return {UIState::FlushSM};
    if (zeroed.error.status) return {UIState::FlushSM, UIState::ZorvixError};
    return {UIState::FlushSM, UIState::Init};
}

}  // namespace hm::controller
