#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>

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
        EXPECT_EQ(UIPlotDisplay(*f.ctx), StateQueue{S::ClearPlot});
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
