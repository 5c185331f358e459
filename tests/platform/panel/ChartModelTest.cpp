// The waveform chart's history: strip charts scroll, sweep charts overwrite
// from the left at the history length, scope charts clear when they wrap, and
// plots stay aligned with the time stamps.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/panel/Charts.h"

namespace hm::panel {
namespace {

std::vector<double> Values(const RingBuffer<double>& d) { return {d.begin(), d.end()}; }

// Fills a chart whose every plot gets the value i at the i-th point, so each value equals its
// append index and tests can read slot positions from values. The mode is set before appending
// because changing it empties the chart.
WaveformChartModel Filled(ChartUpdateMode mode, size_t history, int points, int plots = 1) {
    WaveformChartModel chart(plots, history);
    chart.setUpdateMode(mode);
    for (int i = 0; i < points; ++i) chart.appendPoint(std::vector<double>(static_cast<size_t>(plots), i));
    return chart;
}

// History 4 with 6 points: values 0 and 1 scroll out, so storage and chronological order agree on
// 2 to 5, while appended() still counts all six points.
TEST(WaveformChartModel, StripKeepsTheNewestHistoryLengthPoints) {
    auto chart = Filled(ChartUpdateMode::Strip, 4, 6);
    EXPECT_EQ(Values(chart.plot(0)), (std::vector<double>{2, 3, 4, 5}));
    EXPECT_EQ(chart.chronological(0), (std::vector<double>{2, 3, 4, 5}));
    EXPECT_EQ(chart.times().size(), 4u);
    EXPECT_EQ(chart.appended(), 6u);
}

TEST(WaveformChartModel, SweepWrapsAtItsHistoryLength) {
    // 1027 points into 1024 slots: points 1024, 1025 and 1026 land in slots 0 to 2, and
    // sweepPosition() names slot 3 as the next to write.
    auto chart = Filled(ChartUpdateMode::Sweep, 1024, 1027);
    ASSERT_EQ(chart.plot(0).size(), 1024u);
    // The three newest points overwrote the oldest from the left.
    EXPECT_EQ(chart.plot(0)[0], 1024);
    EXPECT_EQ(chart.plot(0)[2], 1026);
    EXPECT_EQ(chart.plot(0)[3], 3);
    EXPECT_EQ(chart.sweepPosition(), 3u);
    // The chronological order starts at the sweep position, where the oldest value 3 sits, and
    // ends with the newest, 1026.
    const auto inOrder = chart.chronological(0);
    ASSERT_EQ(inOrder.size(), 1024u);
    EXPECT_EQ(inOrder.front(), 3);
    EXPECT_EQ(inOrder.back(), 1026);
}

TEST(WaveformChartModel, SweepFillsWithoutWrappingBelowItsHistoryLength) {
    auto chart = Filled(ChartUpdateMode::Sweep, 8, 8);
    EXPECT_EQ(Values(chart.plot(0)), (std::vector<double>{0, 1, 2, 3, 4, 5, 6, 7}));
    // Exactly eight points filled the history without wrapping; the ninth, value 8, is the first
    // to go back to slot 0.
    chart.appendPoint({8});
    EXPECT_EQ(Values(chart.plot(0)), (std::vector<double>{8, 1, 2, 3, 4, 5, 6, 7}));
}

TEST(WaveformChartModel, ScopeClearsWhenItWraps) {
    // History 4 with 6 points: the fifth point wrapped and cleared the buffer, so only 4 and 5
    // remain, in the same order both ways.
    auto chart = Filled(ChartUpdateMode::Scope, 4, 6);
    EXPECT_EQ(Values(chart.plot(0)), (std::vector<double>{4, 5}));
    EXPECT_EQ(chart.chronological(0), (std::vector<double>{4, 5}));
}

TEST(WaveformChartModel, ChangingTheModeOrClearingEmptiesTheChart) {
    auto chart = Filled(ChartUpdateMode::Strip, 8, 5);
    // Switching the mode empties the plots, resets the count of points appended and raises the
    // revision; clear() also empties the times and resets the sweep position.
    const auto before = chart.revision();
    chart.setUpdateMode(ChartUpdateMode::Sweep);
    EXPECT_TRUE(chart.plot(0).empty());
    EXPECT_EQ(chart.appended(), 0u);
    EXPECT_GT(chart.revision(), before);
    chart.appendPoint({1});
    chart.clear();
    EXPECT_TRUE(chart.times().empty());
    EXPECT_EQ(chart.sweepPosition(), 0u);
}

TEST(WaveformChartModel, PlotsThatGetNoPointsStayEmptyAndTheOthersStayAligned) {
    for (auto mode : {ChartUpdateMode::Strip, ChartUpdateMode::Sweep}) {
        WaveformChartModel chart(6, 4);
        chart.setUpdateMode(mode);
        chart.appendPoint({1, 10, 100, 1000}, sys::FromUnix(1));
        // A point may carry fewer values than there are plots. A plot that never got a value stays
        // empty, but one that had a value gets NaN where it was left out, so p2 reads 100, NaN,
        // 300 and p3 ends in NaN.
        chart.appendPoint({2, 20}, sys::FromUnix(2));  // plots 2 and 3 left out
        chart.appendPoint({3, 30, 300}, sys::FromUnix(3));
        EXPECT_TRUE(chart.plot(4).empty());
        EXPECT_TRUE(chart.plot(5).empty());
        EXPECT_TRUE(chart.chronological(5).empty());
        const auto p2 = chart.chronological(2);
        ASSERT_EQ(p2.size(), 3u);
        EXPECT_EQ(p2[0], 100);
        EXPECT_TRUE(std::isnan(p2[1]));
        EXPECT_EQ(p2[2], 300);
        const auto p3 = chart.chronological(3);
        ASSERT_EQ(p3.size(), 3u);
        EXPECT_TRUE(std::isnan(p3[2]));
        EXPECT_EQ(chart.chronologicalTimes().back(), sys::FromUnix(3));
    }
}

TEST(WaveformChartModel, APlotStartingLateLinesUpWithTheTimes) {
    for (auto mode : {ChartUpdateMode::Strip, ChartUpdateMode::Sweep}) {
        WaveformChartModel chart(2, 4);
        chart.setUpdateMode(mode);
        for (int i = 0; i < 6; ++i)
            chart.appendPoint(i < 5 ? std::vector<double>{double(i)} : std::vector<double>{5, 50});
        const auto late = chart.chronological(1);
        ASSERT_EQ(late.size(), 4u) << int(mode);
        EXPECT_TRUE(std::isnan(late[0]));
        EXPECT_EQ(late[3], 50);
        EXPECT_EQ(chart.chronological(0).back(), 5);
    }
}

TEST(WaveformChartModel, AppendPointsTakesColumnsAndPadsShortOnes) {
    WaveformChartModel chart(2, 16);
    // Each inner vector is one plot's column; the longest sets the count of points, 3, and shorter
    // columns are padded with 0, not with NaN.
    chart.appendPoints({{1, 2, 3}, {7}});
    EXPECT_EQ(Values(chart.plot(0)), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(Values(chart.plot(1)), (std::vector<double>{7, 0, 0}));
    EXPECT_EQ(chart.appended(), 3u);
}

TEST(WaveformChartModel, RemembersTheFirstTimeSinceTheLastClear) {
    WaveformChartModel chart(1, 2);
    chart.appendPoint({1}, sys::FromUnix(100));
    chart.appendPoint({2}, sys::FromUnix(101));
    // History 2 keeps only 101 and 102, yet firstTime() still reports 100 until clear().
    chart.appendPoint({3}, sys::FromUnix(102));  // the first point has scrolled out
    EXPECT_EQ(chart.firstTime(), sys::FromUnix(100));
    chart.clear();
    chart.appendPoint({4}, sys::FromUnix(200));
    EXPECT_EQ(chart.firstTime(), sys::FromUnix(200));
}

TEST(WaveformChartModel, HiddenPlotsKeepReceivingPointsAndShowingThemIsAChange) {
    WaveformChartModel chart(4, 16);
    EXPECT_TRUE(chart.isPlotVisible(2));
    const auto before = chart.revision();
    chart.setPlotVisible(2, false);
    EXPECT_FALSE(chart.isPlotVisible(2));
    EXPECT_FALSE(chart.plotVisible[2]);  // what a view reads
    EXPECT_GT(chart.revision(), before);
    chart.appendPoint({1, 2, 3, 4});
    // The hidden plot still received its value 3.
    EXPECT_EQ(Values(chart.plot(2)), (std::vector<double>{3}));
    const auto hidden = chart.revision();
    chart.setPlotVisible(2, true);
    EXPECT_GT(chart.revision(), hidden);
    EXPECT_TRUE(chart.isPlotVisible(2));
}

TEST(WaveformChartModel, ColumnsFromSpansAreAppendedInOrder) {
    WaveformChartModel chart(3, 4);
    chart.setUpdateMode(ChartUpdateMode::Sweep);
    const std::vector<double> a = {1, 2, 3, 4, 5}, b = {10, 20};
    // Plot 1's column {10, 20} is padded with 0 to five points, so its last four are 20, 0, 0, 0.
    // Plot 2 gets no column and stays empty.
    const std::span<const double> columns[] = {a, b};
    chart.appendColumns(columns);
    // Five points into a sweep of four: the fifth overwrote the first.
    EXPECT_EQ(Values(chart.plot(0)), (std::vector<double>{5, 2, 3, 4}));
    EXPECT_EQ(chart.chronological(1), (std::vector<double>{20, 0, 0, 0}));
    EXPECT_TRUE(chart.plot(2).empty());
    EXPECT_EQ(chart.appended(), 5u);
    chart.clear();
    chart.appendColumns(columns);  // the history's storage serves again after a clear
    // Replaying the same five columns into the sweep of four leaves 2 to 5 in chronological order.
    EXPECT_EQ(chart.chronological(0), (std::vector<double>{2, 3, 4, 5}));
}

TEST(XYGraphModel, WritesReplaceThePlotAndCountAsChanges) {
    XYGraphModel graph;
    graph.setWaveform(10.0, 2.5, {1, 2, 3});
    // setWaveform builds x as start plus k times step: 10, 12.5, 15.
    EXPECT_EQ(graph.x, (std::vector<double>{10.0, 12.5, 15.0}));
    EXPECT_EQ(graph.y, (std::vector<double>{1, 2, 3}));
    const auto r = graph.revision;
    // setData replaces both vectors, and each of these writes raises the revision.
    graph.setData({1}, {5});
    EXPECT_EQ(graph.x.size(), 1u);
    EXPECT_GT(graph.revision, r);
    const std::vector<double> ys = {4, 5};
    const auto r2 = graph.revision;
    graph.assignWaveform(1.0, 0.5, ys);
    EXPECT_EQ(graph.x, (std::vector<double>{1.0, 1.5}));
    EXPECT_EQ(graph.y, ys);
    EXPECT_GT(graph.revision, r2);
}

}  // namespace
}  // namespace hm::panel
