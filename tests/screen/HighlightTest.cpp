/*
 * Tests how the main panel's indicators are coloured. It checks the three colour pairs, which
 * alarm setting each display type selects, which indicators an alarm selection paints, and how the
 * over-range routines and ShowAlarm repaint only when told something changed. It also checks the
 * plot flags for each class of display type. Every check reads colours back from the panel's
 * controls by label, so only the indicators listed in kIndicators are ever seen.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "screen/Highlight.h"
#include "screen/MainPanelControls.h"
#include "screen/PlotDisplay.h"
#include "support/MainFixture.h"

using namespace hm;
using namespace hm::screen;
namespace ctl = screen::ctl;

namespace {

// The four "B" indicators move together in the cases below: alarm selection 1 paints all four, and
// over range on Bz or By paints them along with that axis.
const char* const kIndicators[] = {"B (File)", "B (Setup)", "B (Plot)", "B (Num)", "Bx", "By", "Bz"};

ColourPair ColoursOf(const panel::Panel& p, const std::string& label) {
    const panel::Control& c = p.control(label);
    return {c.textColour, c.backgroundColour};
}

// The indicators whose colours are not the normal red on black.
std::map<std::string, ColourPair> Highlighted(const panel::Panel& p) {
    std::map<std::string, ColourPair> out;
    for (const char* label : kIndicators)
        if (ColoursOf(p, label) != kNormalColours) out[label] = ColoursOf(p, label);
    return out;
}

}  // namespace

TEST(Highlight, IndicatorsStartRedOnBlack) {
    test::MainFixture f;
    EXPECT_TRUE(Highlighted(f.panel()).empty());
    // The constants are pinned, so a changed value fails here before it fails in a colouring test.
    EXPECT_EQ(kNormalColours, (ColourPair{255, 0}));
    EXPECT_EQ(kAlarmColours, (ColourPair{0, 0x99FF}));
    EXPECT_EQ(kOverRangeColours, (ColourPair{0, 255}));
    EXPECT_EQ(HighlightColourInit(), 255u);
}

TEST(Highlight, AlarmGroupFollowsTheDisplayType) {
    config::AlarmConfig settings;
    settings.AlarmRaw = 2;
    settings.AlarmSDev = 3;
    settings.AlarmPP = 4;
    // Types 0, 1 and 2 pick AlarmRaw, AlarmSDev and AlarmPP; every other type falls back to
    // AlarmRaw, e.g. type 5 gives 2.
    const uint16_t expected[] = {2, 3, 4, 2, 2, 2, 2, 2, 2, 2};
    for (uint16_t type = 0; type < 10; ++type) EXPECT_EQ(AlarmGroupSelect(type, settings), expected[type]) << type;
}

TEST(Highlight, AlarmColoursPaintOneChannelsIndicators) {
    struct Case {
        uint16_t selection;
        std::vector<std::string> painted;
    } cases[] = {
        {0, {}}, {1, {"B (File)", "B (Setup)", "B (Plot)", "B (Num)"}}, {2, {"Bx"}}, {3, {"By"}}, {4, {"Bz"}}, {5, {}},
    };
    // Each case starts from a fresh fixture, so paint from one selection never carries into the
    // next.
    for (const auto& c : cases) {
        test::MainFixture f;
        AlarmColours(f.panel(), c.selection, kAlarmColours);
        std::map<std::string, ColourPair> expected;
        for (const auto& l : c.painted) expected[l] = kAlarmColours;
        EXPECT_EQ(Highlighted(f.panel()), expected) << c.selection;
    }
}

TEST(Highlight, OverRangeRoutinesPaintOnlyWhenChanged) {
    test::MainFixture f;
    panel::Panel& p = f.panel();
    // The first argument says whether anything changed and the second whether the axis is over
    // range; the axis routines return the second, and nothing is painted while the first is false.
    HighlightB(p, false, true);
    EXPECT_FALSE(HighlightBx(p, false, false));
    EXPECT_TRUE(HighlightBz(p, false, true));
    EXPECT_TRUE(Highlighted(p).empty());

    HighlightB(p, true, true);
    EXPECT_TRUE(HighlightBy(p, true, true));
    const auto highlighted = Highlighted(p);
    // Four "B" indicators plus By make five.
    EXPECT_EQ(highlighted.size(), 5u);
    for (const auto& [label, colours] : highlighted) EXPECT_EQ(colours, kOverRangeColours) << label;

    // With a change and no over range, both the "B" indicators and By go back to normal.
    HighlightB(p, true, false);
    EXPECT_FALSE(HighlightBy(p, true, false));
    EXPECT_TRUE(Highlighted(p).empty());
}

TEST(Highlight, ShowAlarmPaintsTheWatchedChannelAndRestoresTheOthers) {
    test::MainFixture f;
    panel::Panel& p = f.panel();
    config::AlarmConfig settings;
    settings.AlarmSDev = 2;  // Bx
    settings.AlarmRaw = 4;   // Bz
    // ShowAlarm reads these two values from the panel: display type 1 selects AlarmSDev, here 2
    // for Bx, and type 0 selects AlarmRaw, here 4 for Bz.
    p.set(ctl::AlarmConfig, settings);
    p.set(ctl::DisplayTypePlot, uint16_t{1});

    EXPECT_TRUE(ShowAlarm(p, false, true));
    EXPECT_TRUE(Highlighted(p).empty());  // nothing without a change

    ShowAlarm(p, true, true);
    EXPECT_EQ(Highlighted(p), (std::map<std::string, ColourPair>{{"Bx", kAlarmColours}}));

    // Another display type watches Bz: at the next change Bx is no longer orange.
    p.set(ctl::DisplayTypePlot, uint16_t{0});
    ShowAlarm(p, true, true);
    EXPECT_EQ(Highlighted(p), (std::map<std::string, ColourPair>{{"Bz", kAlarmColours}}));

    // An axis that is over range keeps the over-range colours when its alarm ends.
    p.set(ctl::OverRangeBzT1, true);
    // The alarm ending returns false; OverRangeBzT1 then gives Bz and the four "B" indicators the
    // over-range pair instead of normal.
    EXPECT_FALSE(ShowAlarm(p, true, false));
    EXPECT_EQ(Highlighted(p), (std::map<std::string, ColourPair>{{"B (File)", kOverRangeColours},
                                                                 {"B (Setup)", kOverRangeColours},
                                                                 {"B (Plot)", kOverRangeColours},
                                                                 {"B (Num)", kOverRangeColours},
                                                                 {"Bz", kOverRangeColours}}));
}

TEST(PlotDisplay, FlagsByDisplayTypeClass) {
    // Types 0 and 7 to 9 are raw, 1 and 2 statistics, 3 to 6 spectrum; a type beyond the table,
    // such as 0xFFFF, falls back to raw.
    const DisplayFlags raw{true, false, false, false, true, 0};
    const DisplayFlags statistics{false, true, false, false, true, 0};
    const DisplayFlags spectrum{false, false, true, true, false, 2};
    const DisplayFlags expected[] = {raw,      statistics, statistics, spectrum, spectrum,
                                     spectrum, spectrum,   raw,        raw,      raw};
    for (uint16_t type = 0; type < 10; ++type) EXPECT_EQ(PlotDisplayFlags(type), expected[type]) << type;
    EXPECT_EQ(PlotDisplayFlags(0xFFFF), raw);
}
