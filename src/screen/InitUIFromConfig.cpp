/*
 * Resets the main panel to its start values once the settings records are loaded. InitUIFromConfig
 * works through fixed steps on the shared panel. It first resets the run-time flags and lamp
 * colours and drops any held block and reading. It then fills the Numeric, Plot, File and Setup
 * pages from the stored "UIFConfig" record and greys the controls that need an instrument. The
 * display type picks the view: types 3 to 6 count as spectrum, 1 and 2 as statistics, and any
 * other as raw. resetMaxValues must run after NumericPage has switched the Max buttons off.
 */
#include "screen/InitUIFromConfig.h"

#include <initializer_list>
#include <string_view>

#include "screen/BlockOnHand.h"
#include "screen/Highlight.h"
#include "screen/InstrumentControls.h"
#include "screen/MainPanelControls.h"
#include "screen/PlotVisibility.h"

namespace hm::screen {

namespace {

// Inclusive range: 3, 4, 5 and 6 are spectrum types, while 2 and 7 are not.
bool IsSpectrum(uint16_t type) { return type >= 3 && type <= 6; }
bool IsStatistics(uint16_t type) { return type == 1 || type == 2; }

// Gives every listed label the same visibility; an empty list changes nothing.
void SetVisible(panel::Panel& p, std::initializer_list<std::string_view> labels, bool visible) {
    for (std::string_view l : labels) p.setVisible(l, visible);
}

// Puts the hidden run-time flags, the message box and the Rate lamps back to their idle state;
// `tick` is the caller's clock reading in milliseconds.
void RunTimeState(panel::Panel& p, uint32_t tick) {
    using namespace ctl;
    // Overwrites the build default of 5 that MainPanelData gives "Timeout".
    p.set(Timeout, int32_t{100});
    p.set(Stop, false);
    p.set(Failed, false);
    p.set(Help, false);
    p.set(ResetPlotsPDA, uint16_t{0});
    p.set(Hold, false);
    p.set(HoldSetup, false);
    p.set(HoldFile, false);
    p.set(HoldPlot, false);
    p.set(HoldNum, false);
    p.set(OverRangeBzT1, false);
    p.set(OverRangeByT1, false);
    p.set(OverRangeBxT1, false);
    // New settings may watch another alarm group or none: no indicator keeps the
    // alarm or over-range colours of the settings before.
    ClearAlarmColours(p);
    p.set(Close, false);
    p.set(MessageT1, std::string());
    p.set(Debounce, tick);  // presses right after the start are not taken
    p.setVisible(Close.label, false);
    const LampColours colours = RateLampColours();
    // All four pages' Rate lamps get the same off and on colours from RateLampColours, so a lamp
    // looks alike whichever page is shown.
    for (std::string_view lamp : {RateNum.label, RateSetup.label, RateFile.label, RatePlot.label}) {
        panel::Control& c = p.edit(lamp);
        c.offColour = colours.off;
        c.onColour = colours.on;
    }
    p.setVisible(Message.label, false);
}

// Shows either the axis indicators or the spectrum indicators, depending on InitFftFlag. For
// display type 4, `axes` is false, so Bz, Bx and By are hidden and the target and peak fields are
// shown.
void NumericPage(panel::Panel& p) {
    using namespace ctl;
    p.set(MaxBz, false);
    p.set(MaxBy, false);
    p.set(MaxBx, false);
    p.set(MaxB, false);
    // One stored unit feeds all four units rings, so every page starts in the same unit.
    const uint8_t units = p.get(ZorvixConfig).Units;
    p.set(UnitsFile, units);
    p.set(UnitsSetup, units);
    p.set(UnitsPlot, units);
    p.set(UnitsNum, units);
    const config::UIFConfig uif = p.get(UIFConfig);
    p.set(DisplayTypeNum, uif.DisplayType);
    p.set(RefAxis3D, uif.RefAxis3D);
    const bool axes = InitFftFlag(uif.DisplayType);
    SetVisible(p, {MaxBz.label, Bz.label, Bx.label, MaxBy.label}, axes);
    SetVisible(p, {TargetFrequency.label, PeakFrequency.label, PeakAmplitude.label}, !axes);
    p.setVisible(By.label, axes);
    p.set(Dy, int16_t{97});
    p.set(Dx, int16_t{17});
    p.set(FloorHalfHeight, uint32_t{97});
    p.set(FloorHalfWidth, uint32_t{17});
    SetDisabled(p, {UnitsNum.label, HoldNum.label}, kDisabledGreyed);
}

// Copies the stored plot choices, then shows one plot picked by InitDisplayFlags. Type 1 shows
// "Time Plot", type 5 shows "X-Y Plot" and greys the four check boxes, and type 0 shows "Sample
// plot".
void PlotPage(panel::Panel& p) {
    using namespace ctl;
    const config::UIFConfig uif = p.get(UIFConfig);
    p.set(DisplayTypePlot, uif.DisplayType);
    p.set(BzPlot, uif.BzPlotEnable);
    p.set(ByPlot, uif.ByPlotEnable);
    p.set(BxPlot, uif.BxPlotEnable);
    p.set(BPlot, uif.BPlotEnable);
    ApplyPlotVisibility(p, uif);
    p.setDisabled(HoldPlot.label, kDisabledGreyed);
    const InitialDisplayFlags flags = InitDisplayFlags(uif.DisplayType);
    p.setVisible(TimePlot, flags.timePlot);
    SetDisabled(p, {BzPlot.label, ByPlot.label, BxPlot.label, BPlot.label}, flags.plotCheckBoxesDisabled);
    p.setVisible(XYPlot, flags.xyPlot);
    p.setVisible(SamplePlot, flags.samplePlot);
    p.setDisabled(UnitsPlot.label, kDisabledGreyed);
}

// Clears the record and replay state and shows the stored playback delay, comment and record file
// path before greying the file controls.
void FilePage(panel::Panel& p) {
    using namespace ctl;
    const config::UIFConfig uif = p.get(UIFConfig);
    p.set(Review, false);
    p.set(Record, false);
    p.set(StartingBlockSlide, uint32_t{0});
    p.set(EndingBlockSlide, uint32_t{0});
    p.set(CurBlock, uint32_t{0});
    p.set(FileOffset, int32_t{-1});  // no replay position known
    p.set(PlaybackDelay, uif.PlaybackDelay);
    p.set(RecordComment, uif.RecordComment);
    p.set(RecordFile, uif.RecordFilePath);
    p.setDisabled(Review.label, kDisabledGreyed);
    // Both slides get the range 0 to 10 again, the same as in the panel build, so any range set
    // since then is undone.
    for (std::string_view slide : {EndingBlockSlide.label, StartingBlockSlide.label}) {
        panel::Control& c = p.edit(slide);
        c.scale.minimum = 0.0;
        c.scale.maximum = 10.0;
    }
    // Written as value changes: the replay controls' handlers bring their slides along.
    p.signal(EndingBlock, uint32_t{0});
    p.signal(StartingBlock, uint32_t{0});
    SetDisabled(p,
                {UnitsFile.label, EndingBlock.label, StartingBlock.label, EndingBlockSlide.label, PlaybackDelay.label,
                 HoldFile.label, Record.label, StartingBlockSlide.label},
                kDisabledGreyed);
}

void SetupPage(panel::Panel& p) {
    using namespace ctl;
    p.set(SerialNoOlderFw, std::string());
    p.set(AlarmT1, false);
    p.set(Range, uint16_t{0});  // "Auto" until an instrument applies the stored range
    SetDisabled(p, {Offset.label, UnitsSetup.label, HoldSetup.label, SetupAlarm.label, Range.label, SetupMeasure.label},
                kDisabledGreyed);
}

}  // namespace

// True for every non-spectrum type, such as 0, 1, 2 or 7; false for 3 to 6.
bool InitFftFlag(uint16_t displayType) { return !IsSpectrum(displayType); }

// The spectrum test comes first and exactly one plot flag is set per type; only a spectrum also
// disables the plot check boxes, while the others keep the default 0.
InitialDisplayFlags InitDisplayFlags(uint16_t displayType) {
    InitialDisplayFlags f;
    if (IsSpectrum(displayType)) {
        f.xyPlot = true;
        f.plotCheckBoxesDisabled = kDisabledGreyed;
    } else if (IsStatistics(displayType)) {
        f.timePlot = true;
    } else {
        f.samplePlot = true;
    }
    return f;
}

LampColours RateLampColours() { return LampColours{panel::kBlack, panel::kRed}; }

void InitUIFromConfig(mainroutine::MainContext& ctx, ResetMaxValuesRoutine resetMaxValues) {
    panel::Panel& p = ctx.panel;
    // The clock is read once, so "Debounce" holds the moment of this call.
    RunTimeState(p, ctx.runtime.clock().tickMs());
    // New settings may choose another display type or unit: a block measured
    // before is not shown under them. Nothing is on hand until the next block.
    LetGoOfBlock(p);
    ShowNoReading(p);
    NumericPage(p);
    resetMaxValues(ctx);  // after the Max buttons are off
    PlotPage(p);
    FilePage(p);
    SetupPage(p);
}

}  // namespace hm::screen
