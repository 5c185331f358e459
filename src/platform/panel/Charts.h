#pragma once
// Chart models. The histories live here, in the panel, so that a run without a
// display keeps them too; a view only draws them.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/panel/RingBuffer.h"
#include "platform/system/TimeStamp.h"

namespace hm::panel {

enum class ChartUpdateMode : uint8_t {
    Strip = 0,  // scrolls: new points push old ones out on the left
    Scope = 1,  // fills left to right, then clears and starts again
    Sweep = 2,  // fills left to right, then overwrites from the left
};

// How the labels of an axis are written.
enum class LabelFormat : uint8_t {
    Fixed,       // fixed point with `decimals` digits
    Scientific,  // mantissa with `decimals` digits, "E", exponent
    TimeOfDay,   // time of day with `decimals` digits of seconds over the date
};

struct AxisLook {
    std::string name;
    LabelFormat format = LabelFormat::Fixed;
    int decimals = 0;
    // Markers from `markerStart` every `markerStep`; a step of 0 lets the view choose.
    double markerStart = 0.0, markerStep = 0.0;
    bool operator==(const AxisLook&) const = default;
};

// Colours are one number with red in the low byte.
struct ChartLook {
    std::vector<uint32_t> plotColours;  // one per plot; missing ones are white
    uint32_t plotAreaColour = 0x000000;
    uint32_t gridColour = 0xBCBCBC;
    uint32_t axisNameColour = 0x000000;
    uint32_t frameColour = 0xF0F0F0;  // around the plot area, behind the scales
    AxisLook x, y;
    int scaleFontHeight = 7;
    bool operator==(const ChartLook&) const = default;
};

// A waveform chart of several plots sharing one X axis, with a circular history.
// Every plot that has received a point is kept aligned with the time stamps:
// a plot left out of an append gets a gap (NaN) there; a plot that has never
// received a point stays empty. The history's storage is made at the first
// append and kept through clears, so a chart that has once held its history
// length appends without allocating.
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
    void appendRow(std::span<const double> pointPerPlot, sys::TimeStamp time = {});
    // Appends a run of points per plot (`columns[p]` for plot p); a shorter
    // column is padded with 0.0 to the longest one.
    void appendPoints(const std::vector<std::vector<double>>& columns);
    void appendColumns(std::span<const std::span<const double>> columns);
    void clear();

    // The points of one plot in drawing order (oldest first for strip mode; by
    // position for sweep mode, `sweepPosition()` being where the next point goes).
    const RingBuffer<double>& plot(int p) const { return plots_.at(static_cast<size_t>(p)); }
    const RingBuffer<sys::TimeStamp>& times() const { return times_; }
    size_t sweepPosition() const { return sweepPos_; }
    // Total points appended since the last clear.
    uint64_t appended() const { return appended_; }
    // The time stamp of the first point appended since the last clear.
    sys::TimeStamp firstTime() const { return firstTime_; }

    // The points held, oldest first, whatever the update mode: the values of plot
    // p (empty when it never received a point) and the time stamps.
    std::vector<double> chronological(int p) const;
    std::vector<sys::TimeStamp> chronologicalTimes() const;

    // Whether plot p is drawn. A hidden plot keeps receiving its points, so
    // showing it again shows its whole history. Counts as a change for a view.
    void setPlotVisible(int p, bool visible);
    bool isPlotVisible(int p) const;

    // Bumped by every append, clear, mode change and change of a plot's
    // visibility, so a view redraws only when something changed.
    uint64_t revision() const { return revision_; }

    double xMin = 0.0, xMax = 100.0;
    double yMin = 0.0, yMax = 10.0;
    bool autoscaleY = true;
    std::vector<bool> plotVisible;
    ChartLook look;

  private:
    template <class ValueOf>
    void appendWith(const ValueOf& valueOf, size_t count, sys::TimeStamp time);
    void push(size_t plotIndex, double v);
    template <class T>
    std::vector<T> inOrder(std::vector<T> d) const;
    std::vector<RingBuffer<double>> plots_;
    RingBuffer<sys::TimeStamp> times_;
    size_t historyLength_;
    ChartUpdateMode mode_ = ChartUpdateMode::Strip;
    size_t sweepPos_ = 0;
    uint64_t appended_ = 0;
    sys::TimeStamp firstTime_{};
    uint64_t revision_ = 0;
};

// An XY graph: one plot replaced on each write, an optional logarithmic Y axis
// and one cursor. Write it through `setData` (or through Panel::edit), so a
// view sees the change.
struct XYGraphModel {
    std::vector<double> x, y;
    bool logY = false;
    double cursorX = 0.0, cursorY = 0.0;
    bool cursorVisible = true;
    double xMin = 0.0, xMax = 1.0, yMin = 0.0, yMax = 1.0;
    bool autoscaleX = true, autoscaleY = true;
    ChartLook look;
    uint64_t revision = 0;

    void setData(std::vector<double> xs, std::vector<double> ys) {
        x = std::move(xs);
        y = std::move(ys);
        ++revision;
    }
    // A waveform: the first X, the X step and the Y values.
    void setWaveform(double x0, double dx, std::vector<double> ys);
    // The same written into the arrays held, which keep their capacity: once
    // they have held as many points, a write allocates nothing.
    void assignWaveform(double x0, double dx, std::span<const double> ys);
    void setCursor(double cx, double cy) {
        cursorX = cx;
        cursorY = cy;
        ++revision;
    }
};

// A picture: polygons of 16-bit points, drawn in order.
struct PicturePolygon {
    std::vector<std::pair<int16_t, int16_t>> points;
    bool filled = false;
    uint32_t colour = 0;  // red in the low byte
    int penWidth = 1;
    bool operator==(const PicturePolygon&) const = default;
};
struct PictureModel {
    std::vector<PicturePolygon> polygons;
    bool operator==(const PictureModel&) const = default;
};

}  // namespace hm::panel
