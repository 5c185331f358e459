#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <string_view>

#include "controller/IdleHandlers.h"
#include "controller/StateCases.h"
#include "screen/Highlight.h"
#include "screen/MainPanelControls.h"
#include "support/MainFixture.h"
#include "support/StatePrinting.h"

using namespace hm;
using namespace hm::controller;
using S = UIState;
using screen::ColourPair;
using screen::kAlarmColours;
using screen::kOverRangeColours;
namespace ctl = screen::ctl;

namespace {

const char* const kIndicators[] = {"B (File)", "B (Setup)", "B (Plot)", "B (Num)", "Bx", "By", "Bz"};
const char* const kBGroup[] = {"B (File)", "B (Setup)", "B (Plot)", "B (Num)"};

using Colours = std::map<std::string, ColourPair>;

// The indicators whose colours are not the normal red on black.
Colours Highlighted(const panel::Panel& p) {
    Colours out;
    for (const char* label : kIndicators) {
        const panel::Control& c = p.control(label);
        const ColourPair pair{c.textColour, c.backgroundColour};
        if (pair != screen::kNormalColours) out[label] = pair;
    }
    return out;
}

Colours Painted(std::initializer_list<std::string> labels, ColourPair colours) {
    Colours out;
    for (const auto& l : labels) out[l] = colours;
    return out;
}
Colours OverRangeOn(std::initializer_list<std::string> axes) {
    Colours out = Painted(axes, kOverRangeColours);
    if (axes.size() > 0)
        for (const char* l : kBGroup) out[l] = kOverRangeColours;
    return out;
}

struct LastSamples {
    double bx = 0, by = 0, bz = 0;
};

// One over-range pass with these last samples against a full scale of 2000.
void OverRangePass(test::MainFixture& f, LastSamples s) {
    panel::Panel& p = f.panel();
    p.set(ctl::ScaleMax, 2000.0);
    p.set(ctl::BxDft, s.bx);
    p.set(ctl::ByDft, s.by);
    p.set(ctl::BzDft, s.bz);
    EXPECT_EQ(UIOverRange(*f.ctx), StateQueue{});
}

// One alarm pass after a block whose alarm test gave `alarm`.
void AlarmPass(test::MainFixture& f, bool alarm) {
    f.panel().set(ctl::Alarm, alarm);
    EXPECT_EQ(UIAlarm(*f.ctx), StateQueue{});
}

void WatchRaw(test::MainFixture& f, uint16_t channel) {
    config::AlarmConfig settings;
    settings.AlarmRaw = channel;
    f.panel().set(ctl::AlarmConfig, settings);
    f.panel().set(ctl::DisplayTypePlot, uint16_t{0});
}

// The value change of `label` to `value`, as the idle state hands it to a handler.
panel::Event ValueChange(std::string_view label, panel::Value oldValue, panel::Value newValue) {
    panel::Event e;
    e.type = panel::Event::Type::ValueChange;
    e.label = std::string(label);
    e.oldValue = std::move(oldValue);
    e.newValue = std::move(newValue);
    return e;
}

// The user chooses display type `type` on `ring`, which holds it before its
// event is handled; the handler and "UI: Plot Display" run.
void ChooseDisplayType(test::MainFixture& f, const panel::ControlId<uint16_t>& ring, uint16_t type) {
    const uint16_t before = f.panel().get(ring);
    f.panel().set(ring, type);
    const panel::Event e = ValueChange(ring.label, panel::Value{before}, panel::Value{type});
    EXPECT_EQ(OnDisplayType(*f.ctx, e), StateQueue{S::PlotDisplay});
    EXPECT_EQ(UIPlotDisplay(*f.ctx), (StateQueue{S::ClearPlot, S::Plot}));
}

// "Units Num" on "ADC", the raw converter values, past eight units.
void SelectAdc(test::MainFixture& f) {
    f.panel().setItems(ctl::UnitsNum.label, {"T", "MT", "UT", "NT", "GAUSs", "KGAUss", "MGAUss", "MAHZp", "ADC"});
    f.panel().set(ctl::UnitsNum, uint8_t{8});
}

}  // namespace

TEST(OverRangeState, MarksTheAxesAtFullScaleAndTheBIndicators) {
    struct Case {
        const char* name;
        LastSamples before, now;
        Colours expected;
        bool flagX, flagY, flagZ;
    } cases[] = {
        {"below", {}, {1999.9, -1999.9, 0}, {}, false, false, false},
        {"equal to minus full scale", {}, {0, 0, -2000.0}, OverRangeOn({"Bz"}), false, false, true},
        {"equal up to rounding", {}, {2000.0 - 1e-12, 0, 0}, OverRangeOn({"Bx"}), true, false, false},
        {"not a number", {}, {std::numeric_limits<double>::quiet_NaN(), 0, 0}, {}, false, false, false},
        {"back in range", {2500, 0, 0}, {100, 0, 0}, {}, false, false, false},
        {"one of two back", {2500, 0, 2500}, {100, 0, 2500}, OverRangeOn({"Bz"}), false, false, true},
        {"another axis", {2500, 0, 0}, {0, -3000, 0}, OverRangeOn({"By"}), false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::MainFixture f;
        OverRangePass(f, c.before);
        OverRangePass(f, c.now);
        EXPECT_EQ(Highlighted(f.panel()), c.expected);
        EXPECT_EQ(f.panel().get(ctl::OverRangeBxT1), c.flagX);
        EXPECT_EQ(f.panel().get(ctl::OverRangeByT1), c.flagY);
        EXPECT_EQ(f.panel().get(ctl::OverRangeBzT1), c.flagZ);
    }
}

// In "ADC" the last samples are converter counts: the instrument's over-range
// status of the pass decides, for every axis, whatever the counts are.
TEST(OverRangeState, InADCTheInstrumentsStatusDecidesForEveryAxis) {
    const LastSamples counts{100000.0, -29000.0, 234000.0};  // far beyond 2000 as numbers
    const LastSamples small{10.0, 10.0, 10.0};
    struct Case {
        const char* name;
        int32_t codeBefore, codeNow;
        LastSamples now;
        Colours expected;
        bool flags;
    } cases[] = {
        {"counts beyond the full scale's number, the status after an over range is gone", 205, 0, counts, {}, false},
        {"over range reported", 0, 205, small, OverRangeOn({"Bx", "By", "Bz"}), true},
        {"still reported", 205, 205, counts, OverRangeOn({"Bx", "By", "Bz"}), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::MainFixture f;
        SelectAdc(f);
        f.panel().set(ctl::CodeT1, c.codeBefore);
        OverRangePass(f, counts);
        f.panel().set(ctl::CodeT1, c.codeNow);
        OverRangePass(f, c.now);
        EXPECT_EQ(Highlighted(f.panel()), c.expected);
        EXPECT_EQ(f.panel().get(ctl::OverRangeBxT1), c.flags);
        EXPECT_EQ(f.panel().get(ctl::OverRangeByT1), c.flags);
        EXPECT_EQ(f.panel().get(ctl::OverRangeBzT1), c.flags);
    }
}

TEST(AlarmState, RecoloursOnlyOnAChange) {
    test::MainFixture f;
    config::AlarmConfig settings;
    settings.AlarmSDev = 2;  // Bx
    f.panel().set(ctl::AlarmConfig, settings);
    f.panel().set(ctl::DisplayTypePlot, uint16_t{1});
    AlarmPass(f, true);
    EXPECT_EQ(Highlighted(f.panel()), Painted({"Bx"}, kAlarmColours));
    EXPECT_TRUE(f.panel().get(ctl::AlarmT1));
    // Painted over by something else, a second pass without a change leaves it.
    f.panel().setBackgroundColour("Bx", 0);
    AlarmPass(f, true);
    EXPECT_EQ(f.panel().control("Bx").backgroundColour, 0u);
    AlarmPass(f, false);
    EXPECT_TRUE(Highlighted(f.panel()).empty());
    EXPECT_FALSE(f.panel().get(ctl::AlarmT1));
}

TEST(AlarmState, SelectionOffColoursNothing) {
    test::MainFixture f;
    WatchRaw(f, 0);
    AlarmPass(f, true);
    EXPECT_TRUE(Highlighted(f.panel()).empty());
}

TEST(AlarmState, SpectrumDisplayUsesTheRawGroup) {
    test::MainFixture f;
    WatchRaw(f, 1);
    f.panel().set(ctl::DisplayTypePlot, uint16_t{4});
    AlarmPass(f, true);
    EXPECT_EQ(Highlighted(f.panel()), Painted({"B (File)", "B (Setup)", "B (Plot)", "B (Num)"}, kAlarmColours));
}

TEST(AlarmState, AlarmShownBeforeAnOverRangeIsPaintedAgainAfterIt) {
    test::MainFixture f;
    WatchRaw(f, 4);  // Bz
    AlarmPass(f, true);
    OverRangePass(f, {0, 0, 2500});
    EXPECT_EQ(Highlighted(f.panel()), OverRangeOn({"Bz"}));
    EXPECT_FALSE(f.panel().get(ctl::AlarmT1));
    OverRangePass(f, {0, 0, 100});  // the pass after the over-range status has gone
    AlarmPass(f, true);
    EXPECT_EQ(Highlighted(f.panel()), Painted({"Bz"}, kAlarmColours));
}

// The mend: an alarm that ended while an over-range pass ran leaves no orange
// behind; every indicator neither over range nor in alarm is red on black.
TEST(AlarmState, AlarmThatEndedDuringAnOverRangeLeavesNoOrange) {
    test::MainFixture f;
    WatchRaw(f, 2);  // Bx
    AlarmPass(f, true);
    EXPECT_EQ(Highlighted(f.panel()), Painted({"Bx"}, kAlarmColours));
    OverRangePass(f, {0, 0, 2500});  // Bz over range: Bx stays orange meanwhile
    OverRangePass(f, {0, 0, 100});
    AlarmPass(f, false);
    EXPECT_TRUE(Highlighted(f.panel()).empty());
    // Only the pass right after an over-range repaints without a change.
    f.panel().setBackgroundColour("Bx", 0x99FF);
    AlarmPass(f, false);
    EXPECT_EQ(f.panel().control("Bx").backgroundColour, 0x99FFu);
}

TEST(AlarmState, AxisStillOverRangeKeepsItsColoursWhenTheAlarmEnds) {
    test::MainFixture f;
    WatchRaw(f, 4);  // Bz
    AlarmPass(f, true);
    OverRangePass(f, {0, 0, 2500});
    // Code 205 has gone but the last sample still reaches full scale.
    OverRangePass(f, {0, 0, 2500});
    AlarmPass(f, false);
    EXPECT_EQ(Highlighted(f.panel()), OverRangeOn({"Bz"}));
}

// A display type that watches another alarm group, or none, takes the alarm
// colours away at once, chosen on either page's ring; one that watches the same
// group (the spectrum types and those past the list watch the raw one) keeps
// them. An axis over range stays red.
TEST(AlarmState, ADisplayTypeWatchingAnotherGroupTakesTheAlarmColoursAwayAtOnce) {
    config::AlarmConfig settings;
    settings.AlarmRaw = 1;   // B
    settings.AlarmSDev = 0;  // off
    settings.AlarmPP = 2;    // Bx
    const Colours bOrange = Painted({"B (File)", "B (Setup)", "B (Plot)", "B (Num)"}, kAlarmColours);
    const Colours bxOrange = Painted({"Bx"}, kAlarmColours);
    struct Case {
        const char* name;
        uint16_t from, to;
        bool bzOverRange;
        Colours shownBefore, expected;
    } cases[] = {
        {"Raw to sDev, whose group is off", 0, 1, false, bOrange, {}},
        {"Raw to P-P, which watches Bx", 0, 2, false, bOrange, {}},
        {"P-P to Raw", 2, 0, false, bxOrange, {}},
        {"P-P to sDev", 2, 1, false, bxOrange, {}},
        {"Raw to sDev with Bz over range", 0, 1, true,
         [] {
             Colours c = OverRangeOn({"Bz"});
             for (const char* l : kBGroup) c[l] = kAlarmColours;  // the alarm painted last
             return c;
         }(),
         OverRangeOn({"Bz"})},
        {"P-P to Raw with Bz over range", 2, 0, true,
         [] {
             Colours c = OverRangeOn({"Bz"});
             c["Bx"] = kAlarmColours;
             return c;
         }(),
         OverRangeOn({"Bz"})},
        {"Raw to FFT X, the raw group still", 0, 4, false, bOrange, bOrange},
        {"Raw to a type past the list, the raw group", 0, 9, false, bOrange, bOrange},
    };
    for (auto ring : {ctl::DisplayTypeNum, ctl::DisplayTypePlot}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " on " + std::string(ring.label));
            test::MainFixture f;
            panel::Panel& p = f.panel();
            p.set(ctl::AlarmConfig, settings);
            p.set(ctl::DisplayTypeNum, c.from);
            p.set(ctl::DisplayTypePlot, c.from);
            if (c.bzOverRange) OverRangePass(f, {0, 0, 2500});
            AlarmPass(f, true);
            ASSERT_EQ(Highlighted(p), c.shownBefore);
            ChooseDisplayType(f, ring, c.to);
            EXPECT_EQ(Highlighted(p), c.expected);
            if (c.expected != c.shownBefore) {
                // The next alarm test of the new group paints its result afresh.
                EXPECT_FALSE(p.get(ctl::AlarmT1));
                EXPECT_FALSE(p.get(ctl::Alarm));
            }
        }
    }
}

// "Settings Reset" (and any new settings) starts every indicator red on black,
// whatever alarm or over range the settings before showed.
TEST(AlarmState, NewSettingsTakeTheAlarmAndOverRangeColoursAway) {
    for (const bool overRange : {false, true}) {
        SCOPED_TRACE(overRange ? "alarm and Bz over range" : "alarm");
        test::MainFixture f;
        WatchRaw(f, 1);
        if (overRange) OverRangePass(f, {0, 0, 2500});
        AlarmPass(f, true);
        ASSERT_FALSE(Highlighted(f.panel()).empty());
        const StateQueue reset =
            OnSettingsReset(*f.ctx, ValueChange("Settings Reset", panel::Value{false}, panel::Value{true}));
        ASSERT_EQ(reset, (StateQueue{S::FlushSM, S::Close, S::InitVariables, S::Open}));
        EXPECT_EQ(UIInitVariables(*f.ctx), StateQueue{});
        EXPECT_TRUE(Highlighted(f.panel()).empty());
        EXPECT_FALSE(f.panel().get(ctl::AlarmT1));
        EXPECT_FALSE(f.panel().get(ctl::OverRangeBzT1));
    }
}

TEST(PlotDisplayState, ShowsWhatTheDisplayTypeNeedsAndClearsThePlots) {
    struct Case {
        uint16_t type;
        bool sample, time, xy, axes;
    } cases[] = {
        {0, true, false, false, true},  {1, false, true, false, true},  {2, false, true, false, true},
        {3, false, false, true, false}, {4, false, false, true, false}, {6, false, false, true, false},
        {7, true, false, false, true},  {9, true, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        test::MainFixture f;
        panel::Panel& p = f.panel();
        p.set(ctl::BxPlot, true);
        p.set(ctl::ByPlot, false);
        p.set(ctl::DisplayTypePlot, c.type);
        EXPECT_EQ(UIPlotDisplay(*f.ctx), (StateQueue{S::ClearPlot, S::Plot}));
        EXPECT_EQ(p.control("Sample plot").visible, c.sample);
        EXPECT_EQ(p.control("Time Plot").visible, c.time);
        EXPECT_EQ(p.control("X-Y Plot").visible, c.xy);
        for (auto l : {"Peak Frequency", "Target Frequency", "Peak Amplitude"})
            EXPECT_EQ(p.control(l).visible, !c.axes);
        for (auto l : {"Bx", "By", "Bz", "Max By", "Max Bz"}) EXPECT_EQ(p.control(l).visible, c.axes);
        for (auto l : {"B Plot", "Bx Plot", "By Plot", "Bz Plot"})
            EXPECT_EQ(p.control(l).disabled, c.axes ? panel::kEnabled : panel::kDisabledGreyed);
        for (auto l : {"B (Num)", "Max B", "Max Bx"}) EXPECT_TRUE(p.control(l).visible);
        // The check boxes keep their values while greyed.
        EXPECT_TRUE(p.get(ctl::BxPlot));
        EXPECT_FALSE(p.get(ctl::ByPlot));
    }
}
