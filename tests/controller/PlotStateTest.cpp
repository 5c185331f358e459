// "UI: Plot" with the block written into the block controls directly: the last
// samples and over-range bars, the indicators in the displayed unit, each
// branch of the processing (statistics, raw, spectrum), the alarm request and
// the 3D view; and "UI: Clear Plot".
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "controller/StateCases.h"
#include "measure/ProcessBlock.h"
#include "screen/MainPanelControls.h"
#include "support/MainFixture.h"
#include "support/StatePrinting.h"

using namespace hm;
namespace ctl = screen::ctl;
using controller::StateQueue;
using controller::UIState;

namespace {

using Doubles = std::vector<double>;

struct PlotFixture : test::MainFixture {
    PlotFixture() {
        panel::Panel& p = panel();
        p.set(ctl::Divisor, 1.0);
        p.set(ctl::SamplePeriod, 0.01);
        p.set(ctl::Timestamp, sys::FromUnix(1'700'000'000));
        p.set(ctl::DecimatingFactor, uint16_t{1});
        p.set(ctl::Dx, int16_t{17});
        p.set(ctl::Dy, int16_t{97});
        p.set(ctl::FloorHalfWidth, uint32_t{17});
        p.set(ctl::FloorHalfHeight, uint32_t{97});
    }
    void block(const Doubles& b, const Doubles& bx, const Doubles& by, const Doubles& bz) {
        panel().set(ctl::BArray, b);
        panel().set(ctl::BxArray, bx);
        panel().set(ctl::ByArray, by);
        panel().set(ctl::BzArray, bz);
    }
    void display(uint16_t type) { panel().set(ctl::DisplayTypePlot, type); }
    void alarms(const config::AlarmConfig& a) { panel().set(ctl::AlarmConfig, a); }
    StateQueue plot() { return controller::UIPlot(*ctx); }
    const panel::WaveformChartModel& chart(std::string_view label) { return *panel().control(label).chart; }
    const panel::XYGraphModel& xy() { return *panel().control(ctl::XYPlot).xy; }
};

TEST(PlotState, LastSamplesAndOverRangeBars) {
    struct Case {
        const char* name;
        Doubles b, bx, by, bz;
        double lastB, lastBx, lastBy, lastBz, bar;
    } cases[] = {
        {"last samples", {1, 40}, {1, -30}, {1, 10}, {1, 20}, 40, -30, 10, 20, 30},
        {"the position comes from Bz", {1, 2, 3}, {4, 5, 6}, {7}, {8, 9}, 2, 5, 0, 9, 9},
        {"empty block", {}, {}, {}, {}, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        PlotFixture f;
        f.block(c.b, c.bx, c.by, c.bz);
        f.panel().set(ctl::Divisor, 10.0);
        f.plot();
        panel::Panel& p = f.panel();
        EXPECT_EQ(p.get(ctl::BxDft), c.lastBx) << c.name;
        EXPECT_EQ(p.get(ctl::ByDft), c.lastBy) << c.name;
        EXPECT_EQ(p.get(ctl::BzDft), c.lastBz) << c.name;
        EXPECT_EQ(p.get(ctl::OverRangeNum), c.bar) << c.name;  // microtesla, not divided
        EXPECT_EQ(p.get(ctl::OverRangeSetup), c.bar) << c.name;
        // Raw display, no "Max": the indicators show the channels' last elements;
        // with no block on hand they show none.
        for (const auto& id : {ctl::BNum, ctl::BPlotValue, ctl::BFile, ctl::BSetup}) {
            if (c.b.empty())
                EXPECT_TRUE(std::isnan(p.get(id))) << c.name << " " << id.label;
            else
                EXPECT_EQ(p.get(id), c.b.back() / 10.0) << c.name << " " << id.label;
        }
    }
}

// Converter counts ("ADC") say nothing against a full scale in microtesla: the
// bars are full while the instrument reports over range, empty otherwise.
TEST(PlotState, InADCTheOverRangeBarsFollowTheInstrumentsStatus) {
    struct Case {
        int32_t code;
        double bar;
    } cases[] = {{0, 0.0}, {204, 0.0}, {205, 100000.0}};
    for (const Case& c : cases) {
        PlotFixture f;
        panel::Panel& p = f.panel();
        p.setItems(ctl::UnitsNum.label, {"T", "MT", "ADC"});
        p.set(ctl::UnitsNum, uint8_t{2});
        p.set(ctl::ScaleMax, 100000.0);  // "0.1 T"
        p.set(ctl::CodeT1, c.code);
        f.block({250000}, {100000}, {-29000}, {234000});  // counts, far beyond 100000 as numbers
        f.plot();
        EXPECT_EQ(p.get(ctl::OverRangeNum), c.bar) << c.code;
        EXPECT_EQ(p.get(ctl::OverRangeSetup), c.bar) << c.code;
        EXPECT_EQ(p.get(ctl::Bz), 234000.0) << c.code;  // the indicators show the counts
    }
}

TEST(PlotState, ADivisorOfZeroDividesByOne) {
    for (double divisor : {0.0, std::nan("")}) {
        PlotFixture f;
        f.block({3, 4}, {1, 2}, {5, 6}, {7, 8});
        f.panel().set(ctl::Divisor, divisor);
        f.plot();
        EXPECT_EQ(f.panel().get(ctl::BNum), 4.0) << divisor;
        EXPECT_EQ(f.panel().get(ctl::Bz), 8.0) << divisor;
        EXPECT_EQ(f.chart(ctl::SamplePlot).chronological(0), (Doubles{3, 4})) << divisor;
    }
}

TEST(PlotState, StatisticsBranch) {
    struct Case {
        const char* name;
        uint16_t type;
        Doubles samples;
        double statistic;
    } cases[] = {
        {"P-P of [1, 4, 2]", 2, {1, 4, 2}, 3.0},
        {"sDev of [1, 2, 3]", 1, {1, 2, 3}, 1.0},
    };
    for (const Case& c : cases) {
        PlotFixture f;
        f.display(c.type);
        Doubles scaled = c.samples;
        for (double& v : scaled) v *= 2;  // Bx: twice the statistic
        f.block(c.samples, scaled, c.samples, c.samples);
        f.panel().set(ctl::Divisor, 1000.0);
        EXPECT_TRUE(f.plot().empty()) << c.name;  // the sDev and P-P groups are "OFF"
        panel::Panel& p = f.panel();
        EXPECT_DOUBLE_EQ(p.get(ctl::BNum), c.statistic / 1000.0) << c.name;
        EXPECT_DOUBLE_EQ(p.get(ctl::Bx), 2 * c.statistic / 1000.0) << c.name;
        EXPECT_DOUBLE_EQ(p.get(ctl::By), c.statistic / 1000.0) << c.name;
        const auto& time = f.chart(ctl::TimePlot);
        ASSERT_EQ(time.appended(), 1u) << c.name;
        EXPECT_DOUBLE_EQ(time.chronological(0)[0], c.statistic / 1000.0) << c.name;
        EXPECT_DOUBLE_EQ(time.chronological(1)[0], 2 * c.statistic / 1000.0) << c.name;
        EXPECT_TRUE(time.chronological(4).empty()) << c.name;  // plots 4 and 5 stay empty
        EXPECT_EQ(time.chronologicalTimes()[0], sys::FromUnix(1'700'000'000)) << c.name;
        EXPECT_EQ(f.chart(ctl::SamplePlot).appended(), 0u) << c.name;
    }
}

TEST(PlotState, RawBranchForRawAndUnknownDisplayTypes) {
    for (uint16_t type : {0, 7, 9}) {
        PlotFixture f;
        f.display(type);
        f.panel().set(ctl::DecimatingFactor, uint16_t{2});
        f.block({1, 2, 3, 4}, {5, 6, 7, 8}, {0, 0, 0, 0}, {9, 9, 9, 9});
        f.panel().set(ctl::Divisor, 1000.0);
        f.plot();
        const auto& sample = f.chart(ctl::SamplePlot);
        EXPECT_EQ(sample.chronological(0), (Doubles{0.001, 0.003})) << type;
        EXPECT_EQ(sample.chronological(1), (Doubles{0.005, 0.007})) << type;
        EXPECT_EQ(f.chart(ctl::TimePlot).appended(), 0u) << type;
        EXPECT_DOUBLE_EQ(f.panel().get(ctl::BNum), 0.004) << type;
        EXPECT_DOUBLE_EQ(f.panel().get(ctl::Bx), 0.008) << type;
        EXPECT_EQ(f.panel().get(ctl::OverRangeNum), 9.0) << type;
    }
}

TEST(PlotState, AlarmRequestAndColoursFollowTheTest) {
    struct Case {
        const char* name;
        uint16_t type;
        config::AlarmConfig alarm;
        int32_t code;
        bool alarmed;
        StateQueue request;
        int beeps;
    } cases[] = {
        {"raw B above Max",
         0,
         {.Audio = true, .AlarmRaw = 1, .MaxRaw = 6.0, .MinRaw = 0.0},
         0,
         true,
         {UIState::Alarm},
         1},
        {"raw B within, the test ran",
         0,
         {.Audio = true, .AlarmRaw = 1, .MaxRaw = 7.0, .MinRaw = 0.0},
         0,
         false,
         {UIState::Alarm},
         0},
        {"over range suppresses the request",
         0,
         {.Audio = true, .AlarmRaw = 1, .MaxRaw = 6.0, .MinRaw = 0.0},
         205,
         true,
         {},
         1},
        {"a rate warning does not",
         0,
         {.Audio = false, .AlarmRaw = 1, .MaxRaw = 6.0, .MinRaw = 0.0},
         204,
         true,
         {UIState::Alarm},
         0},
        {"raw group OFF", 0, {.Audio = true, .AlarmRaw = 0, .MaxRaw = 6.0, .MinRaw = 0.0}, 0, false, {}, 0},
        {"raw group out of range", 0, {.Audio = true, .AlarmRaw = 5, .MaxRaw = 6.0, .MinRaw = 0.0}, 0, false, {}, 0},
        {"sDev within its limits: the test ran",
         1,
         {.Audio = true, .AlarmSDev = 1, .MaxSDev = 10, .MinSDev = 0},
         0,
         false,
         {UIState::Alarm},
         0},
        {"sDev group ignores the raw one",
         1,
         {.Audio = true, .AlarmRaw = 1, .MaxRaw = 6.0, .MinRaw = 0.0},
         0,
         false,
         {},
         0},
        {"P-P of Bx above Max",
         2,
         {.Audio = true, .AlarmPP = 2, .MaxPP = 3.0, .MinPP = 0},
         0,
         true,
         {UIState::Alarm},
         1},
        {"P-P over range", 2, {.Audio = true, .AlarmPP = 2, .MaxPP = 3.0, .MinPP = 0}, 205, true, {}, 1},
        // Each group is held against its own limits: the P-P of Bx (4) lies within
        // the P-P limits and outside the sDev ones, then the other way round.
        {"P-P within its own limits, outside the sDev ones",
         2,
         {.Audio = true, .MaxSDev = 1.0, .MinSDev = 0.0, .AlarmPP = 2, .MaxPP = 5.0, .MinPP = 3.0},
         0,
         false,
         {UIState::Alarm},
         0},
        {"P-P outside its own limits, within the sDev ones",
         2,
         {.Audio = true, .MaxSDev = 10.0, .MinSDev = 0.0, .AlarmPP = 2, .MaxPP = 3.0, .MinPP = 0.0},
         0,
         true,
         {UIState::Alarm},
         1},
        // Selection 4 watches Bz ([2, 2, 2]) in the raw and the statistics displays.
        {"raw Bz above Max",
         0,
         {.Audio = true, .AlarmRaw = 4, .MaxRaw = 1.5, .MinRaw = 0.0},
         0,
         true,
         {UIState::Alarm},
         1},
        {"sDev of Bz below Min",
         1,
         {.Audio = true, .AlarmSDev = 4, .MaxSDev = 10.0, .MinSDev = 0.5},
         0,
         true,
         {UIState::Alarm},
         1},
        {"P-P of Bz within its limits",
         2,
         {.Audio = true, .AlarmPP = 4, .MaxPP = 1.0, .MinPP = 0.0},
         0,
         false,
         {UIState::Alarm},
         0},
    };
    for (const Case& c : cases) {
        PlotFixture f;
        f.display(c.type);
        f.alarms(c.alarm);
        f.panel().set(ctl::CodeT1, c.code);
        f.panel().set(ctl::Alarm, !c.alarmed);  // overwritten by the test
        f.block({3, 7, 5}, {0, 4, 0}, {1, 1, 1}, {2, 2, 2});
        EXPECT_EQ(f.plot(), c.request) << c.name;
        EXPECT_EQ(f.panel().get(ctl::Alarm), c.alarmed) << c.name;
        EXPECT_EQ(f.services.beeps, c.beeps) << c.name;
    }
}

// A block of two tones on B and Bx: 3 Hz of 25 uT and 50 Hz of 4 uT, 1000 samples at 1 ms.
Doubles TwoTones(double offset) {
    Doubles y(1000);
    for (size_t i = 0; i < y.size(); ++i) {
        const double t = 0.001 * static_cast<double>(i);
        y[i] =
            offset + 25.0 * std::sin(2 * std::numbers::pi * 3.0 * t) + 4.0 * std::sin(2 * std::numbers::pi * 50.0 * t);
    }
    return y;
}

TEST(PlotState, SpectrumBranchSearchesTheWholeSpectrumOrNearTheTarget) {
    struct Case {
        const char* name;
        uint16_t type;
        double target;
        double frequency, amplitude;
    } cases[] = {
        {"FFT X, no target: the strongest tone", 4, 0.0, 3.0, 25.0},
        {"FFT X, target 50 Hz: the tone near it", 4, 50.0, 50.0, 4.0},
        {"FFT on B", 3, 0.0, 3.0, 25.0},
    };
    for (const Case& c : cases) {
        PlotFixture f;
        panel::Panel& p = f.panel();
        f.display(c.type);
        p.set(ctl::SamplePeriod, 0.001);
        p.set(ctl::TargetFrequency, c.target);
        p.set(ctl::Divisor, 1000.0);
        p.set(ctl::Alarm, true);
        f.alarms({.Audio = true, .AlarmRaw = 1, .MaxRaw = 0.0, .MinRaw = 0.0});  // no group in these types
        p.set(ctl::ErrorOut, sys::ErrorRecord{true, 99, "before"});
        const Doubles b = TwoTones(1000.0), bx = TwoTones(0.0);
        f.block(b, bx, bx, bx);
        EXPECT_TRUE(f.plot().empty()) << c.name;
        EXPECT_NEAR(p.get(ctl::PeakFrequency), c.frequency, 0.05) << c.name;
        const double amplitude = c.amplitude / 1000.0;  // in the displayed unit
        EXPECT_NEAR(p.get(ctl::PeakAmplitude), amplitude, 0.01 * amplitude) << c.name;
        EXPECT_FALSE(p.get(ctl::ErrorOut).status) << c.name;
        EXPECT_TRUE(p.get(ctl::Alarm)) << c.name;  // kept
        EXPECT_EQ(f.services.beeps, 0) << c.name;
        // Bx, By and Bz are hidden in these types and show 0; B the largest B sample.
        EXPECT_EQ(p.get(ctl::Bx), 0.0) << c.name;
        EXPECT_EQ(p.get(ctl::Bz), 0.0) << c.name;
        double largest = b[0];
        for (double v : b) largest = std::max(largest, v);
        EXPECT_DOUBLE_EQ(p.get(ctl::BNum), largest / 1000.0) << c.name;
        // The one-sided spectrum at 1 Hz per bin, in the displayed unit.
        const auto& g = f.xy();
        ASSERT_EQ(g.y.size(), 501u) << c.name;
        EXPECT_DOUBLE_EQ(g.x[3], 3.0) << c.name;
        EXPECT_NEAR(g.y[3], 0.025, 1e-6) << c.name;
        EXPECT_EQ(f.chart(ctl::SamplePlot).appended(), 0u) << c.name;
    }
}

TEST(PlotState, SearchSettings) {
    const auto none = measure::SingleToneSearch(0.0);
    EXPECT_EQ(none.approximateFrequency, -1.0);
    EXPECT_EQ(none.searchWidth, 5.0);
    const auto target = measure::SingleToneSearch(50.0);
    EXPECT_EQ(target.approximateFrequency, 50.0);
    EXPECT_EQ(target.searchWidth, 1.0);
}

TEST(PlotState, SpectrumBranchReportsTheToneError) {
    PlotFixture f;
    f.display(6);
    f.block({1, 2}, {1, 2}, {1, 2}, {1, 2});  // too few samples for a tone
    EXPECT_TRUE(f.plot().empty());
    EXPECT_TRUE(f.panel().get(ctl::ErrorOut).status);
    EXPECT_EQ(f.panel().get(ctl::PeakFrequency), 0.0);
}

TEST(PlotState, MaxButtonsKeepRunningMaxima) {
    PlotFixture f;
    panel::Panel& p = f.panel();
    f.display(2);
    p.set(ctl::MaxB, true);
    f.block({0, 10}, {0, 1}, {0, 1}, {0, 1});
    f.plot();
    f.block({0, 4}, {0, 1}, {0, 1}, {0, 1});
    f.plot();
    EXPECT_EQ(p.get(ctl::BNum), 10.0);  // the largest P-P so far
    p.set(ctl::MaxB, false);
    f.plot();
    EXPECT_EQ(p.get(ctl::BNum), 4.0);
    // In the spectrum types "Max Bx" keeps the largest peak amplitude.
    f.display(4);
    p.set(ctl::SamplePeriod, 0.001);
    p.set(ctl::MaxBx, true);
    const Doubles strong = TwoTones(0.0);
    Doubles weak = strong;
    for (double& v : weak) v /= 5;
    f.block(strong, strong, strong, strong);
    f.plot();
    f.block(weak, weak, weak, weak);
    f.plot();
    EXPECT_NEAR(p.get(ctl::PeakAmplitude), 25.0, 0.25);
}

// No block on hand (at start, after a change into or out of "ADC", after new
// settings): whatever the display type, no number stays in view, not even one
// of the type or unit before; the charts are empty and nothing is tested.
TEST(PlotState, NothingOnHandShowsNoReadingInEveryDisplayType) {
    const panel::ControlId<double> shown[] = {ctl::Bx,           ctl::By,    ctl::Bz,     ctl::BNum,
                                              ctl::BPlotValue,   ctl::BFile, ctl::BSetup, ctl::PeakFrequency,
                                              ctl::PeakAmplitude};
    for (uint16_t type = 0; type <= 7; ++type) {
        SCOPED_TRACE(type);
        PlotFixture f;
        panel::Panel& p = f.panel();
        // What a block of another display type left.
        f.display(1);
        f.block({1, 2}, {1, 2}, {1, 2}, {1, 2});
        f.plot();
        f.display(6);
        p.set(ctl::SamplePeriod, 0.001);
        f.block(TwoTones(0.0), TwoTones(0.0), TwoTones(0.0), TwoTones(0.0));
        f.plot();
        ASSERT_FALSE(f.xy().y.empty());
        ASSERT_EQ(f.chart(ctl::TimePlot).appended(), 1u);
        f.alarms({.Audio = true, .AlarmRaw = 1, .MaxRaw = -1.0, .MinRaw = -2.0, .AlarmSDev = 1, .AlarmPP = 1});
        p.set(ctl::Alarm, true);

        f.display(type);
        f.block({}, {}, {}, {});
        EXPECT_TRUE(f.plot().empty());
        for (const auto& id : shown) EXPECT_TRUE(std::isnan(p.get(id))) << id.label << " " << p.get(id);
        EXPECT_TRUE(f.xy().y.empty());
        EXPECT_EQ(f.chart(ctl::TimePlot).appended(), 0u);
        EXPECT_EQ(f.chart(ctl::SamplePlot).appended(), 0u);
        EXPECT_EQ(f.services.beeps, 0);
        EXPECT_TRUE(p.get(ctl::Alarm)) << "no test ran";
        EXPECT_EQ(p.get(ctl::OverRangeNum), 0.0);
    }
}

// A block shown again, under another display type or unit, is tested against
// the alarm limits of the group watched as every block is, and the colours
// follow; but the beep belongs to the block's arrival: the block measured (or
// replayed) next beeps again, even with the same numbers.
TEST(PlotState, ABlockShownAgainSoundsNoSecondBeep) {
    PlotFixture f;
    panel::Panel& p = f.panel();
    f.alarms({.Audio = true, .AlarmRaw = 1, .MaxRaw = 6.0, .MinRaw = 0.0, .AlarmPP = 2, .MaxPP = 3.0, .MinPP = 0.0});
    f.block({3, 7, 5}, {0, 4, 0}, {1, 1, 1}, {2, 2, 2});
    EXPECT_EQ(f.plot(), StateQueue{UIState::Alarm});
    EXPECT_EQ(f.services.beeps, 1);
    p.set(ctl::Divisor, 1000.0);  // another unit
    // A measuring pass that a press cut short before its fetch wrote the sample
    // period only: the block on hand is the same.
    p.set(ctl::SamplePeriod, p.get(ctl::SamplePeriod));
    EXPECT_EQ(f.plot(), StateQueue{UIState::Alarm});
    EXPECT_TRUE(p.get(ctl::Alarm));
    f.display(2);  // "P-P": Bx, 4, above 3
    EXPECT_EQ(f.plot(), StateQueue{UIState::Alarm});
    EXPECT_TRUE(p.get(ctl::Alarm));
    EXPECT_EQ(f.services.beeps, 1) << "shown again: no beep";
    f.block({3, 7, 5}, {0, 4, 0}, {1, 1, 1}, {2, 2, 2});  // the next block
    f.plot();
    EXPECT_EQ(f.services.beeps, 2);
}

// Each display type keeps its own running maxima, kept in microtesla: a change
// of display type shows no maximum of the type before (the standard deviation
// is no peak-to-peak value, the X spectrum's peak no peak of Z's), and a change
// of unit shows the maximum in the new unit.
TEST(PlotState, RunningMaximaBelongToTheirDisplayTypeAndUnit) {
    PlotFixture f;
    panel::Panel& p = f.panel();
    p.set(ctl::MaxB, true);
    f.block({1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3});  // sDev 1, P-P 2
    const struct {
        uint16_t type;
        double b;
    } statistics[] = {{1, 1.0}, {2, 2.0}, {1, 1.0}, {2, 2.0}};
    for (const auto& c : statistics) {
        f.display(c.type);
        f.plot();
        EXPECT_EQ(p.get(ctl::BNum), c.b) << c.type;
    }

    p.set(ctl::MaxBx, true);  // the peak amplitude in the spectrum types
    p.set(ctl::SamplePeriod, 0.001);
    Doubles weak = TwoTones(0.0);
    for (double& v : weak) v /= 5;  // 5 uT at 3 Hz
    f.block(TwoTones(1000.0), weak, weak, TwoTones(0.0));
    const struct {
        uint16_t type;
        double divisor, amplitude;
    } spectra[] = {{6, 1.0, 25.0}, {4, 1.0, 5.0}, {6, 1.0, 25.0}, {6, 1000.0, 0.025}, {4, 1000.0, 0.005}};
    for (const auto& c : spectra) {
        f.display(c.type);
        p.set(ctl::Divisor, c.divisor);
        f.plot();
        EXPECT_NEAR(p.get(ctl::PeakAmplitude), c.amplitude, 0.01 * c.amplitude) << c.type << " in " << c.divisor;
    }
    // The maxima still start at 0.0: a new switch-on with a smaller block.
    f.display(6);
    p.set(ctl::Divisor, 1.0);
    p.set(ctl::MaxBx, false);
    f.plot();
    p.set(ctl::MaxBx, true);
    f.block(TwoTones(1000.0), weak, weak, weak);
    f.plot();
    EXPECT_NEAR(p.get(ctl::PeakAmplitude), 5.0, 0.05);
}

TEST(PlotState, DrawsTheDirection) {
    PlotFixture f;
    f.panel().set(ctl::RefAxis3D, uint16_t{2});
    f.block({50}, {0}, {0}, {-50});
    f.plot();
    const auto& picture = *f.panel().control(ctl::Direction3D).picture;
    ASSERT_EQ(picture.polygons.size(), 1u);
    EXPECT_EQ(picture.polygons[0].points,
              (std::vector<std::pair<int16_t, int16_t>>{{0, 97}, {34, 97}, {17, 194}, {0, 97}}));
    // The same field again changes nothing a view would redraw.
    const uint64_t revision = f.panel().control(ctl::Direction3D).revision;
    f.plot();
    EXPECT_EQ(f.panel().control(ctl::Direction3D).revision, revision);
}

TEST(ClearPlotState, ClearsBothChartsAndAsksForNothing) {
    PlotFixture f;
    f.display(1);
    f.block({1, 2}, {1, 2}, {1, 2}, {1, 2});
    f.plot();
    f.panel().set(ctl::ResetPlotsPDA, uint16_t{4000});
    EXPECT_TRUE(controller::UIClearPlot(*f.ctx).empty());
    EXPECT_EQ(f.chart(ctl::TimePlot).appended(), 0u);
    EXPECT_EQ(f.panel().get(ctl::ResetPlotsPDA), 0);
}

}  // namespace
