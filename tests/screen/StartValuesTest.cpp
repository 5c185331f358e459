/*
 * Tests how the main panel is set up at start and how the units and range rings are filled from an
 * instrument's lists. Store writes a ZorvixConfig and a UIFConfig into the panel; UIInitVariables
 * and InitUIFromConfig read them from there. UnitsAndRanges then takes unit names, divisors and
 * range texts and sets the four units rings, Divisor, Divisors, Range and RangeNum, along with the
 * red text for old calibration or firmware. The cases show when a stored unit is restored by index
 * and when a selection is kept by name.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "controller/StateCases.h"
#include "measure/RunningMaxima.h"
#include "screen/InitUIFromConfig.h"
#include "screen/MainPanelControls.h"
#include "screen/UnitsAndRanges.h"
#include "support/MainFixture.h"

using namespace hm;
namespace ctl = screen::ctl;

namespace {

// kDivisors pairs with kUnits item by item; UnitsAndRanges adds "ADC" with divisor 1 after the
// last unit.
const std::vector<std::string> kUnits{"T", "MT", "GAUSs", "KGAUss", "MAHZp"};
const std::vector<double> kDivisors{1000000, 1000, 100, 100000, 23486.6};
const std::vector<std::string> kRanges{"Auto", "0.1 T", "0.5 T", "3 T", "20 T"};

// Range is always stored as 3 so tests can show it is not applied before an instrument is known.
void Store(test::MainFixture& f, uint8_t units, const config::UIFConfig& uif = {}) {
    config::ZorvixConfig z;
    z.Units = units;
    z.Range = 3;
    f.panel().set(ctl::ZorvixConfig, z);
    f.panel().set(ctl::UIFConfig, uif);
}

// All four units rings must agree on the index and its text, end in "ADC", and leave Divisor at
// the selected unit's divisor.
void ExpectUnitsRings(panel::Panel& p, uint8_t index, const std::string& name, double divisor) {
    for (std::string_view ring :
         {ctl::UnitsNum.label, ctl::UnitsPlot.label, ctl::UnitsFile.label, ctl::UnitsSetup.label}) {
        EXPECT_EQ(std::get<uint8_t>(p.value(ring)), index) << ring;
        EXPECT_EQ(p.itemText(ring), name) << ring;
        EXPECT_EQ(p.control(ring).items.back(), "ADC") << ring;
    }
    EXPECT_EQ(p.get(ctl::Divisor), divisor);
}

}  // namespace

TEST(InitVariables, ResetsRunTimeStateAndGreysTheInstrumentControls) {
    test::MainFixture f;
    panel::Panel& p = f.panel();
    config::UIFConfig uif;
    uif.RecordFilePath = "/rec/z.txt";
    uif.RecordComment = "bench";
    uif.PlaybackDelay = 3;
    Store(f, 2, uif);
    p.set(ctl::Hold, true);
    p.set(ctl::HoldPlot, true);
    p.set(ctl::Range, uint16_t{3});
    p.set(ctl::MessageT1, std::string("shown"));
    p.setVisible(ctl::Message.label, true);
    // The clock is moved off its start so that Debounce matching the current tick proves it was
    // written from the clock.
    f.clock.advance(4321);

    EXPECT_TRUE(controller::UIInitVariables(*f.ctx).empty());
    EXPECT_EQ(p.get(ctl::Version), "4.0");
    EXPECT_EQ(p.get(ctl::Timeout), 100);
    EXPECT_FALSE(p.get(ctl::Hold));
    EXPECT_FALSE(p.get(ctl::HoldPlot));
    EXPECT_EQ(p.get(ctl::Debounce), f.clock.tickMs());
    EXPECT_EQ(p.get(ctl::MessageT1), "");
    EXPECT_FALSE(p.control(ctl::Message.label).visible);
    EXPECT_EQ(p.control(ctl::RateFile.label).onColour, panel::kRed);
    EXPECT_EQ(p.control(ctl::RateFile.label).offColour, panel::kBlack);
    // The stored range waits for an instrument; the stored unit is the rings' value.
    EXPECT_EQ(p.get(ctl::Range), 0);
    EXPECT_EQ(p.get(ctl::UnitsFile), 2);
    EXPECT_EQ(p.get(ctl::PlaybackDelay), 3);
    EXPECT_EQ(p.get(ctl::RecordFile), "/rec/z.txt");
    EXPECT_EQ(p.get(ctl::RecordComment), "bench");
    EXPECT_EQ(p.get(ctl::FileOffset), -1);
    EXPECT_EQ(p.get(ctl::FloorHalfWidth), 17u);
    // Each of these controls is greyed with disabled 2 until an instrument is on hand.
    for (std::string_view label :
         {"Units Num", "Hold Num", "Hold Plot", "Units Plot", "Review", "Units File", "Ending block", "Starting block",
          "Ending block slide", "Playback Delay", "Hold File", "Record", "Starting block slide", "Offset",
          "Units Setup", "Hold Setup", "Setup Alarm", "Range", "Setup Measure"})
        EXPECT_EQ(p.control(label).disabled, 2) << label;
    // The block inputs are written as value changes, "Ending block" first.
    ASSERT_EQ(p.pendingEvents(), 2u);
    // The order of the two queued events is part of the contract: "Ending block" comes first.
    EXPECT_EQ(p.waitForEvent(0).label, "Ending block");
    EXPECT_EQ(p.waitForEvent(0).label, "Starting block");
}

// At start, and again with new settings (another display type or unit, maybe),
// nothing is on hand: a block measured under the settings before is let go and
// no reading of it stays in view, on any chart either.
TEST(InitVariables, NothingIsOnHandAndNoReadingShows) {
    test::MainFixture f;
    panel::Panel& p = f.panel();
    config::UIFConfig uif;
    uif.DisplayType = 6;  // the settings before showed "Raw"
    Store(f, 1, uif);
    // Arrays, readings and charts are all filled first so the test can see each one emptied;
    // readings come back as NaN rather than 0.
    for (auto array : {ctl::BArray, ctl::BxArray, ctl::ByArray, ctl::BzArray}) p.set(array, std::vector<double>{5, 6});
    const panel::ControlId<double> shown[] = {ctl::Bx,           ctl::By,    ctl::Bz,     ctl::BNum,
                                              ctl::BPlotValue,   ctl::BFile, ctl::BSetup, ctl::PeakFrequency,
                                              ctl::PeakAmplitude};
    for (const auto& id : shown) p.set(id, 6.0);
    p.edit(ctl::XYPlot).xy->setWaveform(0.0, 1.0, {1, 2, 3});
    p.edit(ctl::SamplePlot).chart->appendPoint({1, 2, 3, 4});
    p.edit(ctl::TimePlot).chart->appendPoint({1, 2, 3, 4});

    EXPECT_TRUE(controller::UIInitVariables(*f.ctx).empty());
    for (auto array : {ctl::BArray, ctl::BxArray, ctl::ByArray, ctl::BzArray}) EXPECT_TRUE(p.get(array).empty());
    for (const auto& id : shown) EXPECT_TRUE(std::isnan(p.get(id))) << id.label;
    EXPECT_TRUE(p.control(ctl::XYPlot).xy->y.empty());
    EXPECT_EQ(p.control(ctl::SamplePlot).chart->appended(), 0u);
    EXPECT_EQ(p.control(ctl::TimePlot).chart->appended(), 0u);
}

TEST(InitVariables, ShowsTheStoredDisplayType) {
    // Raw types show the sample plot, statistics types the time plot, and spectrum types the XY
    // plot with peak controls in place of the axis indicators.
    struct Case {
        uint16_t type;
        bool sample, time, xy, axes;
        uint8_t checkBoxes;
    } cases[] = {
        {0, true, false, false, true, 0},  {1, false, true, false, true, 0},  {2, false, true, false, true, 0},
        {4, false, false, true, false, 2}, {6, false, false, true, false, 2}, {7, true, false, false, true, 0},
    };
    for (const Case& c : cases) {
        test::MainFixture f;
        panel::Panel& p = f.panel();
        config::UIFConfig uif;
        uif.DisplayType = c.type;
        // BPlotEnable and ByPlotEnable are cleared while the Bx and Bz flags keep their defaults,
        // which read back as true below.
        uif.RefAxis3D = 1;
        uif.BPlotEnable = false;
        uif.ByPlotEnable = false;
        Store(f, 0, uif);
        screen::InitUIFromConfig(*f.ctx, measure::ResetMaxValues);
        EXPECT_EQ(p.get(ctl::DisplayTypeNum), c.type);
        EXPECT_EQ(p.get(ctl::DisplayTypePlot), c.type);
        EXPECT_EQ(p.get(ctl::RefAxis3D), 1);
        EXPECT_EQ(p.control(ctl::SamplePlot).visible, c.sample) << c.type;
        EXPECT_EQ(p.control(ctl::TimePlot).visible, c.time) << c.type;
        EXPECT_EQ(p.control(ctl::XYPlot).visible, c.xy) << c.type;
        for (std::string_view l : {"Bx", "By", "Bz", "Max By", "Max Bz"})
            EXPECT_EQ(p.control(l).visible, c.axes) << l << " " << c.type;
        for (std::string_view l : {"Peak Frequency", "Target Frequency", "Peak Amplitude"})
            EXPECT_EQ(p.control(l).visible, !c.axes) << l << " " << c.type;
        // Greyed in the spectrum class, but set from the stored flags.
        for (std::string_view l : {"B Plot", "Bx Plot", "By Plot", "Bz Plot"})
            EXPECT_EQ(p.control(l).disabled, c.checkBoxes) << l << " " << c.type;
        EXPECT_FALSE(p.get(ctl::BPlot));
        EXPECT_TRUE(p.get(ctl::BxPlot));
        EXPECT_FALSE(p.get(ctl::ByPlot));
        EXPECT_TRUE(p.get(ctl::BzPlot));
    }
}

TEST(UnitsAndRanges, BuiltInListsFillTheRingsAndArrays) {
    test::MainFixture f;
    panel::Panel& p = f.panel();
    Store(f, 0);
    screen::InitUIFromConfig(*f.ctx, measure::ResetMaxValues);
    // The two middle flags are old calibration and firmware ok; the last is true where the stored
    // index is restored and false where selections are kept by name.
    screen::UnitsAndRanges(*f.ctx, kUnits, kDivisors, kRanges, false, true, true);
    ExpectUnitsRings(p, 0, "T", 1000000);
    EXPECT_EQ(p.control(ctl::UnitsFile.label).items,
              (std::vector<std::string>{"T", "MT", "GAUSs", "KGAUss", "MAHZp", "ADC"}));
    // "ADC" adds the divisor 1.0 at the end.
    EXPECT_EQ(p.get(ctl::Divisors), (std::vector<double>{1000000, 1000, 100, 100000, 23486.6, 1.0}));
    EXPECT_EQ(p.control(ctl::Range.label).items, kRanges);
    EXPECT_EQ(p.get(ctl::Range), 0);
    const std::vector<double> rangeNum = p.get(ctl::RangeNum);
    // Each value is a range text's leading number times the first divisor, 1000000 here: "0.1 T"
    // gives 1e5 and "20 T" gives 2e7, while "Auto" scans as 0.
    const double expected[] = {0, 1e5, 5e5, 3e6, 2e7};
    ASSERT_EQ(rangeNum.size(), 5u);
    for (size_t i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(rangeNum[i], expected[i]) << i;
    // Calibration not old and firmware ok leave both texts black.
    EXPECT_EQ(p.control(ctl::Info.label).textColour, panel::kBlack);
    EXPECT_EQ(p.control(ctl::CalDate.label).textColour, panel::kBlack);
}

// Until an instrument has been identified the rings hold names that say nothing about
// its list, so the stored index must be taken as an index into the instrument's list.
TEST(UnitsAndRanges, TheStoredUnitComesBackByItsIndexAtTheFirstInitialisation) {
    struct Case {
        uint8_t stored;
        uint8_t index;
        const char* name;
        double divisor;
    } cases[] = {
        {5, 5, "ADC", 1.0},      // built-in item 5 would be "KGAUss"
        {2, 2, "GAUSs", 100.0},  // built-in item 2 would be "UT", which the instrument lacks
        {3, 3, "KGAUss", 100000.0}, {0, 0, "T", 1000000.0}, {9, 0, "T", 1000000.0},  // beyond "ADC"
    };
    for (const Case& c : cases) {
        test::MainFixture f;
        Store(f, c.stored);
        controller::UIInitVariables(*f.ctx);
        screen::UnitsAndRanges(*f.ctx, kUnits, kDivisors, kRanges, false, true, true);
        ExpectUnitsRings(f.panel(), c.index, c.name, c.divisor);
        EXPECT_EQ(f.panel().get(ctl::ZorvixConfig).Units, c.stored);
    }
}

TEST(UnitsAndRanges, LaterInitialisationsKeepTheSelectionsByName) {
    test::MainFixture f;
    panel::Panel& p = f.panel();
    Store(f, 2);
    screen::InitUIFromConfig(*f.ctx, measure::ResetMaxValues);
    screen::UnitsAndRanges(*f.ctx, kUnits, kDivisors, kRanges, false, true, true);
    // Index 3 in kRanges is "3 T".
    p.set(ctl::Range, uint16_t{3});  // "3 T"

    // Another instrument lists the same names elsewhere.
    screen::UnitsAndRanges(*f.ctx, {"MT", "GAUSs", "T"}, {1000, 100, 1000000}, {"Auto", "3 T", "0.1 T"}, false, true,
                           false);
    // "GAUSs" and "3 T" are found by name at index 1 in the new lists, and RangeNum[1] is 3 × 1000
    // = 3000.
    ExpectUnitsRings(p, 1, "GAUSs", 100);
    EXPECT_EQ(p.get(ctl::Range), 1);
    EXPECT_EQ(p.itemText(ctl::Range.label), "3 T");
    const std::vector<double> rangeNum = p.get(ctl::RangeNum);
    EXPECT_DOUBLE_EQ(rangeNum[1], 3000.0);  // times the first divisor, here "MT"'s

    // A selected "ADC" stays "ADC", past the new list's units, with the divisor 1;
    // a range the new list lacks falls back to "Auto".
    p.set(ctl::UnitsNum, uint8_t{3});
    screen::UnitsAndRanges(*f.ctx, kUnits, kDivisors, {"Auto", "1 T"}, false, true, false);
    ExpectUnitsRings(p, 5, "ADC", 1.0);
    EXPECT_EQ(p.get(ctl::Range), 0);
}

TEST(UnitsAndRanges, OldCalibrationAndOldFirmwareShowRed) {
    struct Case {
        bool calOld, firmwareOk;
        uint32_t calColour, infoColour;
    } cases[] = {
        {true, true, panel::kRed, panel::kBlack},
        {false, false, panel::kBlack, panel::kRed},
        {true, false, panel::kRed, panel::kRed},
    };
    for (const Case& c : cases) {
        test::MainFixture f;
        // Old calibration reddens CalDate and firmware not ok reddens Info, each on its own.
        screen::UnitsAndRanges(*f.ctx, kUnits, kDivisors, kRanges, c.calOld, c.firmwareOk, false);
        EXPECT_EQ(f.panel().control(ctl::CalDate.label).textColour, c.calColour);
        EXPECT_EQ(f.panel().control(ctl::Info.label).textColour, c.infoColour);
    }
}

TEST(UnitsAndRanges, RangeValuesScanTheLeadingNumber) {
    // With no divisors every value comes out 0; a text without a leading number, such as "Auto" or
    // "x 3", also gives 0, and "0.5 T" times 1e6 gives 5e5.
    EXPECT_EQ(screen::RangeItemTexts({"Auto", "0.5 T", "20 T"}, {}), (std::vector<double>{0, 0, 0}));
    const auto v = screen::RangeItemTexts({"Auto", "0.5 T", "x 3"}, {1e6, 1});
    EXPECT_EQ(v, (std::vector<double>{0, 5e5, 0}));
}
