/*
 * Keeps the histories of waveform charts and fills in the X values of XY graphs. Every append goes
 * through appendWith, which wraps the sweep position in scope and sweep modes, then pushes one
 * value or gap per plot through push, records the time stamp and bumps the revision. chronological
 * and chronologicalTimes use inOrder to turn the stored order back into oldest first. Plots are
 * padded against times_, so position i of a plot pairs with time stamp i.
 */
#include "platform/panel/Charts.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace hm::panel {

namespace {
// Marks a point that a plot did not receive, which keeps the plot's later points at their
// positions.
constexpr double kGap = std::numeric_limits<double>::quiet_NaN();
}

// A history length of 0 is raised to 1, so every ring buffer holds at least one point and the wrap
// test in appendWith has a nonzero limit.
WaveformChartModel::WaveformChartModel(int plots, size_t historyLength)
    : plotVisible(static_cast<size_t>(plots), true), historyLength_(historyLength == 0 ? 1 : historyLength) {
    plots_.assign(static_cast<size_t>(plots), RingBuffer<double>(historyLength_));
    times_ = RingBuffer<sys::TimeStamp>(historyLength_);
}

// The chart is cleared because sweepPos_ and the stored order mean different things in strip mode
// than in scope and sweep modes.
void WaveformChartModel::setUpdateMode(ChartUpdateMode mode) {
    mode_ = mode;
    clear();
}

// With appended_ back at 0, the next append sets firstTime_.
void WaveformChartModel::clear() {
    for (auto& p : plots_) p.clear();
    times_.clear();
    sweepPos_ = 0;
    appended_ = 0;
    firstTime_ = {};
    ++revision_;
}

void WaveformChartModel::setPlotVisible(int p, bool visible) {
    if (p < 0) return;
    const auto i = static_cast<size_t>(p);
    if (i >= plotVisible.size()) plotVisible.resize(i + 1, true);
    plotVisible[i] = visible;
    ++revision_;
}

// Plots beyond plotVisible count as visible, the same default that setPlotVisible grows the vector
// with.
bool WaveformChartModel::isPlotVisible(int p) const {
    if (p < 0) return false;
    const auto i = static_cast<size_t>(p);
    return i >= plotVisible.size() || plotVisible[i];
}

void WaveformChartModel::push(size_t plotIndex, double v) {
    auto& p = plots_[plotIndex];
    if (mode_ == ChartUpdateMode::Strip) {
        // A plot that starts late gets gaps for the points it missed, so that
        // it stays aligned with the others and with the time stamps; a full
        // history drops its oldest point.
        while (p.size() < times_.size()) p.push_back(kGap);
        p.push_back(v);
        return;
    }
    // Scope and sweep write at the sweep position; scope clears when it wraps.
    while (p.size() < sweepPos_) p.push_back(kGap);
    // Before the first wrap a plot is as long as sweepPos_, so the point is appended. After a wrap
    // in sweep mode the position already holds an old point, which is overwritten.
    if (sweepPos_ < p.size())
        p[sweepPos_] = v;
    else
        p.push_back(v);
}

template <class ValueOf>
void WaveformChartModel::appendWith(const ValueOf& valueOf, size_t count, sys::TimeStamp time) {
    // The wrap happens at the start of the append after the one that filled the last position, so
    // sweepPos_ may equal historyLength_ between appends. Scope drops the old points; sweep keeps
    // them to be overwritten one by one.
    if (mode_ != ChartUpdateMode::Strip && sweepPos_ >= historyLength_) {
        sweepPos_ = 0;
        if (mode_ == ChartUpdateMode::Scope) {
            for (auto& p : plots_) p.clear();
            times_.clear();
        }
    }
    if (appended_ == 0) firstTime_ = time;
    // Values past plots_.size() are ignored. A plot beyond count gets a gap only once it has
    // received a point, so a plot that was never used stays empty.
    for (size_t i = 0; i < plots_.size(); ++i) {
        if (i < count)
            push(i, valueOf(i));
        else if (!plots_[i].empty())
            push(i, kGap);
    }
    // Time stamps are written after the plots, because in strip mode push pads each plot to the
    // count of time stamps from before this append.
    if (mode_ == ChartUpdateMode::Strip) {
        times_.push_back(time);
    } else {
        if (sweepPos_ < times_.size())
            times_[sweepPos_] = time;
        else
            times_.push_back(time);
        ++sweepPos_;
    }
    ++appended_;
    ++revision_;
}

void WaveformChartModel::appendRow(std::span<const double> pointPerPlot, sys::TimeStamp time) {
    appendWith([&](size_t p) { return pointPerPlot[p]; }, pointPerPlot.size(), time);
}

void WaveformChartModel::appendPoint(const std::vector<double>& pointPerPlot, sys::TimeStamp time) {
    appendRow(pointPerPlot, time);
}

void WaveformChartModel::appendColumns(std::span<const std::span<const double>> columns) {
    size_t n = 0;
    for (const auto& c : columns) n = std::max(n, c.size());
    // Column k of every plot forms one row with a default time stamp. For columns of 3 and 1
    // points, rows 2 and 3 give the second plot 0.0.
    for (size_t k = 0; k < n; ++k)
        appendWith([&](size_t p) { return k < columns[p].size() ? columns[p][k] : 0.0; }, columns.size(), {});
}

void WaveformChartModel::appendPoints(const std::vector<std::vector<double>>& columns) {
    std::vector<std::span<const double>> spans(columns.begin(), columns.end());
    appendColumns(spans);
}

template <class T>
std::vector<T> WaveformChartModel::inOrder(std::vector<T> d) const {
    // With history 4, six sweep points leave p4 p5 p2 p3 and sweepPos_ 2, and rotating by 2 gives
    // p2 p3 p4 p5. A sweepPos_ at or past the length means nothing has been overwritten yet.
    if (mode_ == ChartUpdateMode::Strip || sweepPos_ >= d.size()) return d;
    // Sweep and scope: the oldest point is the one the next write replaces.
    std::rotate(d.begin(), d.begin() + static_cast<std::ptrdiff_t>(sweepPos_), d.end());
    return d;
}

std::vector<double> WaveformChartModel::chronological(int p) const {
    const auto& d = plots_.at(static_cast<size_t>(p));
    if (d.empty()) return {};
    std::vector<double> aligned(d.begin(), d.end());
    // A plot that missed the latest points in sweep mode is shorter than the
    // time stamps; its missing positions are gaps.
    if (aligned.size() < times_.size()) aligned.resize(times_.size(), kGap);
    return inOrder(std::move(aligned));
}

std::vector<sys::TimeStamp> WaveformChartModel::chronologicalTimes() const {
    return inOrder(std::vector<sys::TimeStamp>(times_.begin(), times_.end()));
}

void XYGraphModel::setWaveform(double x0, double dx, std::vector<double> ys) {
    std::vector<double> xs(ys.size());
    // Each X comes from its index rather than from repeated adds, so rounding does not build up:
    // x0 1, dx 0.5 and three Ys give 1, 1.5, 2.
    for (size_t i = 0; i < xs.size(); ++i) xs[i] = x0 + dx * static_cast<double>(i);
    setData(std::move(xs), std::move(ys));
}

void XYGraphModel::assignWaveform(double x0, double dx, std::span<const double> ys) {
    x.resize(ys.size());
    for (size_t i = 0; i < x.size(); ++i) x[i] = x0 + dx * static_cast<double>(i);
    y.assign(ys.begin(), ys.end());
    ++revision;
}

}  // namespace hm::panel
