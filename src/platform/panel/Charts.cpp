#include "platform/panel/Charts.h"

#include <cmath>
#include <limits>

namespace hm::panel {

namespace {
constexpr double kGap = std::numeric_limits<double>::quiet_NaN();
}

WaveformChartModel::WaveformChartModel(int plots, size_t historyLength)
    : plotVisible(static_cast<size_t>(plots), true),
      plots_(static_cast<size_t>(plots)),
      historyLength_(historyLength == 0 ? 1 : historyLength) {}

void WaveformChartModel::setUpdateMode(ChartUpdateMode mode) {
    mode_ = mode;
    clear();
}

void WaveformChartModel::clear() {
    for (auto& p : plots_) p.clear();
    times_.clear();
    sweepPos_ = 0;
    appended_ = 0;
    firstTime_ = {};
    ++revision_;
}

void WaveformChartModel::push(size_t plotIndex, double v) {
    auto& p = plots_[plotIndex];
    if (mode_ == ChartUpdateMode::Strip) {
        // A plot that starts late gets gaps for the points it missed, so that
        // it stays aligned with the others and with the time stamps.
        while (p.size() < times_.size()) p.push_back(kGap);
        p.push_back(v);
        if (p.size() > historyLength_) p.pop_front();
        return;
    }
    // Scope and sweep write at the sweep position; scope clears when it wraps.
    while (p.size() < sweepPos_) p.push_back(kGap);
    if (sweepPos_ < p.size())
        p[sweepPos_] = v;
    else
        p.push_back(v);
}

void WaveformChartModel::appendPoint(const std::vector<double>& pointPerPlot, sys::TimeStamp time) {
    if (mode_ != ChartUpdateMode::Strip && sweepPos_ >= historyLength_) {
        sweepPos_ = 0;
        if (mode_ == ChartUpdateMode::Scope) {
            for (auto& p : plots_) p.clear();
            times_.clear();
        }
    }
    if (appended_ == 0) firstTime_ = time;
    for (size_t i = 0; i < plots_.size(); ++i) {
        if (i < pointPerPlot.size())
            push(i, pointPerPlot[i]);
        else if (!plots_[i].empty())
            push(i, kGap);
    }
    if (mode_ == ChartUpdateMode::Strip) {
        times_.push_back(time);
        if (times_.size() > historyLength_) times_.pop_front();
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

void WaveformChartModel::appendPoints(const std::vector<std::vector<double>>& columns) {
    size_t n = 0;
    for (const auto& c : columns) n = c.size() > n ? c.size() : n;
    std::vector<double> point(columns.size());
    for (size_t k = 0; k < n; ++k) {
        for (size_t p = 0; p < columns.size(); ++p) point[p] = k < columns[p].size() ? columns[p][k] : 0.0;
        appendPoint(point);
    }
}

template <class T>
std::vector<T> WaveformChartModel::inOrder(const std::deque<T>& d) const {
    std::vector<T> out;
    out.reserve(d.size());
    if (mode_ == ChartUpdateMode::Strip || sweepPos_ >= d.size()) {
        out.assign(d.begin(), d.end());
        return out;
    }
    // Sweep and scope: the oldest point is the one the next write replaces.
    out.assign(d.begin() + static_cast<std::ptrdiff_t>(sweepPos_), d.end());
    out.insert(out.end(), d.begin(), d.begin() + static_cast<std::ptrdiff_t>(sweepPos_));
    return out;
}

std::vector<double> WaveformChartModel::chronological(int p) const {
    const auto& d = plots_.at(static_cast<size_t>(p));
    if (d.empty()) return {};
    std::deque<double> aligned = d;
    // A plot that missed the latest points in sweep mode is shorter than the
    // time stamps; its missing positions are gaps.
    while (aligned.size() < times_.size()) aligned.push_back(kGap);
    return inOrder(aligned);
}

std::vector<sys::TimeStamp> WaveformChartModel::chronologicalTimes() const { return inOrder(times_); }

void XYGraphModel::setWaveform(double x0, double dx, std::vector<double> ys) {
    std::vector<double> xs(ys.size());
    for (size_t i = 0; i < xs.size(); ++i) xs[i] = x0 + dx * static_cast<double>(i);
    setData(std::move(xs), std::move(ys));
}

}  // namespace hm::panel
