#pragma once
// Chart models. The histories live here, in the panel, so that a run without a
// display keeps them too; a view only draws them.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "platform/system/TimeStamp.h"

namespace hm::panel {

enum class ChartUpdateMode : uint8_t {
    Strip = 0,  // scrolls: new points push old ones out on the left
    Scope = 1,  // fills left to right, then clears and starts again
    Sweep = 2,  // fills left to right, then overwrites from the left
};

// A waveform chart of several plots sharing one X axis, with a circular history.
class WaveformChartModel {
public:
    explicit WaveformChartModel(int plots = 1, size_t historyLength = 1024);

    int plotCount() const { return static_cast<int>(plots_.size()); }
    size_t historyLength() const { return historyLength_; }
    ChartUpdateMode updateMode() const { return mode_; }
    // Changing the update mode clears the chart.
    void setUpdateMode(ChartUpdateMode mode);

    // Appends one point per plot (`points[p]` for plot p; missing plots get nothing).
    void appendPoint(const std::vector<double>& pointPerPlot, sys::TimeStamp time = {});
    // Appends a run of points per plot (`columns[p]` for plot p, all of one length).
    void appendPoints(const std::vector<std::vector<double>>& columns);
    void clear();

    // The points of one plot in drawing order (oldest first for strip mode; by
    // position for sweep mode, `sweepPosition()` being where the next point goes).
    const std::deque<double>& plot(int p) const { return plots_.at(static_cast<size_t>(p)); }
    const std::deque<sys::TimeStamp>& times() const { return times_; }
    size_t sweepPosition() const { return sweepPos_; }
    // Total points appended since the last clear.
    uint64_t appended() const { return appended_; }

    double xMin = 0.0, xMax = 100.0;
    double yMin = 0.0, yMax = 10.0;
    bool autoscaleY = true;
    std::vector<bool> plotVisible;

private:
    void push(size_t plotIndex, double v);
    std::vector<std::deque<double>> plots_;
    std::deque<sys::TimeStamp> times_;
    size_t historyLength_;
    ChartUpdateMode mode_ = ChartUpdateMode::Strip;
    size_t sweepPos_ = 0;
    uint64_t appended_ = 0;
};

// An XY graph: one plot replaced on each write, an optional logarithmic Y axis
// and one cursor.
struct XYGraphModel {
    std::vector<double> x, y;
    bool logY = false;
    double cursorX = 0.0, cursorY = 0.0;
    double xMin = 0.0, xMax = 1.0, yMin = 0.0, yMax = 1.0;
    bool autoscaleX = true, autoscaleY = true;
};

// A picture: polygons of 16-bit points, drawn in order.
struct PicturePolygon {
    std::vector<std::pair<int16_t, int16_t>> points;
    bool filled = false;
    uint32_t colour = 0;  // red in the low byte
    int penWidth = 1;
};
struct PictureModel {
    std::vector<PicturePolygon> polygons;
};

}  // namespace hm::panel
