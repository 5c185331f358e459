#include "platform/panel/Charts.h"

namespace hm::panel {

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
}

void WaveformChartModel::push(size_t plotIndex, double v) {
    auto& p = plots_[plotIndex];
    if (mode_ == ChartUpdateMode::Strip) {
        p.push_back(v);
        if (p.size() > historyLength_) p.pop_front();
        return;
    }
    // Scope and sweep write at the sweep position; scope clears when it wraps.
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
    for (size_t i = 0; i < plots_.size() && i < pointPerPlot.size(); ++i) push(i, pointPerPlot[i]);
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

}  // namespace hm::panel
