// What a chart shows: the window of a strip or sweep chart, the points with the
// older sweep to the right of the newest point, log graphs without values at or
// below zero, and axis label texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/qt/ChartFrame.h"

namespace hm::qt {
namespace {

using panel::ChartUpdateMode;
using panel::WaveformChartModel;

WaveformChartModel Numbers(ChartUpdateMode mode, int count, double span) {
    WaveformChartModel chart(1, 1024);
    chart.setUpdateMode(mode);
    chart.xMin = 0;
    chart.xMax = span;
    for (int i = 0; i < count; ++i) chart.appendPoint({double(i)});
    return chart;
}

TEST(ChartFrame, AStripChartScrollsOverItsXSpan) {
    auto f = FrameOfWaveformChart(Numbers(ChartUpdateMode::Strip, 5, 10));
    EXPECT_EQ(f.xLo, 0);
    EXPECT_EQ(f.xHi, 10);
    EXPECT_EQ(f.xs[0].size(), 5u);

    f = FrameOfWaveformChart(Numbers(ChartUpdateMode::Strip, 25, 10));
    EXPECT_EQ(f.xLo, 14);
    EXPECT_EQ(f.xHi, 24);
    // 14..24, after 13, whose line to 14 comes in over the left edge.
    ASSERT_EQ(f.xs[0].size(), 12u);
    EXPECT_EQ(f.xs[0].front(), 13);
    EXPECT_EQ(f.xs[0][1], 14);
    EXPECT_EQ(f.xs[0].back(), 24);
}

TEST(ChartFrame, ASweepChartKeepsTheOlderSweepRightOfTheNewestPoint) {
    auto f = FrameOfWaveformChart(Numbers(ChartUpdateMode::Sweep, 25, 10));
    EXPECT_EQ(f.xLo, 20);
    EXPECT_EQ(f.xHi, 30);
    const auto& x = f.xs[0];
    const auto& y = f.ys[0];
    // In the order of X: 19, whose line comes in over the left edge, 20..24;
    // a break; points 15..19 from the last sweep at 25..29, and 20 at 30, on
    // the right edge, where their line goes.
    ASSERT_EQ(x.size(), 13u);
    EXPECT_EQ(x[0], 19);
    EXPECT_EQ(y[0], 19);
    EXPECT_EQ(x[1], 20);
    EXPECT_EQ(y[5], 24);
    EXPECT_TRUE(std::isnan(y[6]));
    EXPECT_EQ(x[7], 25);
    EXPECT_EQ(y[7], 15);
    EXPECT_EQ(x[11], 29);
    EXPECT_EQ(x[12], 30);
    EXPECT_EQ(y[12], 20);
    EXPECT_TRUE(std::is_sorted(x.begin(), x.end())) << "the plot takes its points in the order of X";
}

TEST(ChartFrame, ATimeChartSweepsOverSecondsFromItsFirstPoint) {
    WaveformChartModel chart(2, 1024);
    chart.setUpdateMode(ChartUpdateMode::Sweep);
    chart.xMin = 0;
    chart.xMax = 6;
    chart.look.x.format = panel::LabelFormat::TimeOfDay;
    const sys::TimeStamp t0 = sys::FromUnix(1700000000);
    for (int i = 0; i < 7; ++i) chart.appendPoint({double(i), -double(i)}, sys::AddSeconds(t0, i));
    // t0+6 ends the first page on its right edge, joined to t0+5.
    auto f = FrameOfWaveformChart(chart);
    EXPECT_DOUBLE_EQ(f.xLo, sys::ToSeconds(t0));
    EXPECT_DOUBLE_EQ(f.xHi, sys::ToSeconds(t0) + 6);
    EXPECT_EQ(f.xs[1].size(), 7u);
    // t0+7 turns it.
    chart.appendPoint({7.0, -7.0}, sys::AddSeconds(t0, 7));
    f = FrameOfWaveformChart(chart);
    EXPECT_TRUE(f.timeAxis);
    EXPECT_DOUBLE_EQ(f.xLo, sys::ToSeconds(t0) + 6);
    EXPECT_DOUBLE_EQ(f.xHi, sys::ToSeconds(t0) + 12);
    // Newest at t0+7, after t0+6 and the line into it from t0+5; t0+2..t0+5
    // of the first sweep still show at +8..+11, their line going on to t0+6
    // at +12, the right edge.
    const auto& x = f.xs[1];
    const auto& y = f.ys[1];
    ASSERT_EQ(x.size(), 9u);
    EXPECT_DOUBLE_EQ(x.front(), sys::ToSeconds(t0) + 5);
    EXPECT_EQ(y.front(), -5);
    EXPECT_EQ(y[2], -7);
    EXPECT_TRUE(std::isnan(y[3]));
    EXPECT_DOUBLE_EQ(x[4], sys::ToSeconds(t0) + 8);
    EXPECT_EQ(y[4], -2);
    EXPECT_DOUBLE_EQ(x.back(), sys::ToSeconds(t0) + 12);
    EXPECT_EQ(y.back(), -6);
}

TEST(ChartFrame, YFollowsTheDataOrKeepsItsScale) {
    auto chart = Numbers(ChartUpdateMode::Strip, 5, 10);
    auto f = FrameOfWaveformChart(chart);
    EXPECT_LT(f.yLo, 0);
    EXPECT_GT(f.yHi, 4);
    chart.autoscaleY = false;
    chart.yMin = -10;
    chart.yMax = 10;
    f = FrameOfWaveformChart(chart);
    EXPECT_EQ(f.yLo, -10);
    EXPECT_EQ(f.yHi, 10);
    chart.plotVisible[0] = false;
    EXPECT_TRUE(FrameOfWaveformChart(chart).xs[0].empty());
}

TEST(ChartFrame, ALogGraphLeavesOutValuesAtOrBelowZero) {
    panel::XYGraphModel g;
    g.logY = true;
    g.setData({0, 1, 2, 3, 4}, {0.5, 0.0, -2.0, 20.0, NAN});
    auto f = FrameOfXYGraph(g);
    EXPECT_EQ(f.xs[0], (std::vector<double>{0, 3}));
    EXPECT_EQ(f.ys[0], (std::vector<double>{0.5, 20.0}));
    EXPECT_DOUBLE_EQ(f.yLo, 0.1);
    EXPECT_DOUBLE_EQ(f.yHi, 100.0);
    EXPECT_EQ(f.xLo, 0);
    EXPECT_EQ(f.xHi, 3);

    g.setData({}, {});  // empty: the scale it was given
    g.yMin = 0.001;
    g.yMax = 100;
    g.autoscaleX = false;
    g.xMin = 0;
    g.xMax = 1250;
    f = FrameOfXYGraph(g);
    EXPECT_DOUBLE_EQ(f.yLo, 0.001);
    EXPECT_EQ(f.xHi, 1250);
}

TEST(ChartFrame, AxisLabels) {
    struct Case {
        panel::LabelFormat format;
        int decimals;
        double value;
        const char* text;
    };
    const Case cases[] = {
        {panel::LabelFormat::Fixed, 4, -0.0025, "-0.0025"},
        {panel::LabelFormat::Fixed, 0, 50, "50"},
        {panel::LabelFormat::Scientific, 6, 1250, "1.250000E+3"},
        {panel::LabelFormat::Scientific, 0, 0.001, "1E-3"},
        {panel::LabelFormat::Scientific, 0, 100, "1E+2"},
        // 2023-11-14 22:13:20 UTC (tests run with TZ=UTC), three decimals of seconds.
        {panel::LabelFormat::TimeOfDay, 3, 2082844800.0 + 1700000000.25, "22:13:20.250\n2023-11-14"},
        {panel::LabelFormat::TimeOfDay, 3, 2082844800.0 + 1700000039.9996, "22:14:00.000\n2023-11-14"},
    };
    for (const Case& c : cases) {
        panel::AxisLook look;
        look.format = c.format;
        look.decimals = c.decimals;
        EXPECT_EQ(FormatAxisLabel(c.value, look), c.text) << c.value;
    }
}

TEST(ChartFrame, FixedLabelsGetTheDecimalsTheirStepNeeds) {
    panel::AxisLook look;  // fixed point, no decimals
    struct Case {
        double value, step;
        const char* text;
    } cases[] = {
        {0.0025, 0.0005, "0.0025"}, {0.002, 0.001, "0.002"}, {150.0, 50.0, "150"}, {-8.0, 4.0, "-8"}, {0.5, 0.0, "0"},
        {0.25, 0.25, "0.25"},       {2.5, 2.5, "2.5"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatAxisLabel(c.value, look, c.step), c.text) << c.value << " " << c.step;
    look.decimals = 4;  // more decimals than the step needs stay
    EXPECT_EQ(FormatAxisLabel(0.5, look, 0.5), "0.5000");
}

TEST(ChartFrame, FixedMarkersOnlyWhenTheyFitTheRange) {
    panel::AxisLook look;
    look.markerStep = 20;
    EXPECT_EQ(MarkerStep(look, 0, 100), 20);
    EXPECT_EQ(MarkerStep(look, 0, 6), 0);      // fewer than two markers
    EXPECT_EQ(MarkerStep(look, 0, 10000), 0);  // far too many
    look.markerStep = 0;
    EXPECT_EQ(MarkerStep(look, 0, 100), 0);
}

}  // namespace
}  // namespace hm::qt
