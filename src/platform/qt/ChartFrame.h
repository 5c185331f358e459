#pragma once
// What a chart shows at one moment, worked out from its model without Qt: the
// visible X window (strip charts scroll, sweep charts wrap across the X span
// and keep the older sweep to the right of the newest point), the points of
// each plot in the order of X (a NaN value breaks a line; the neighbours just
// outside the window come along, so that every two neighbouring points are
// joined across its edges), the Y range, and the text of axis labels.
#include <string>
#include <vector>

#include "platform/panel/Charts.h"

namespace hm::qt {

struct ChartFrame {
    double xLo = 0.0, xHi = 1.0;
    double yLo = 0.0, yHi = 1.0;
    // X values are seconds since 1904 (labels as time of day); else point numbers.
    bool timeAxis = false;
    std::vector<std::vector<double>> xs, ys;  // per plot
};

ChartFrame FrameOfWaveformChart(const panel::WaveformChartModel& chart);
// An XY graph: with a logarithmic Y axis, points at or below zero are left out.
ChartFrame FrameOfXYGraph(const panel::XYGraphModel& graph);

// The label of an axis at `value` (seconds since 1904 for time of day). With
// the distance `step` between neighbouring labels, fixed-point labels get as
// many decimals as that step needs, so that neighbours never read the same
// (a scale of 0.001 T steps with no decimals would read 0, 0, 0).
std::string FormatAxisLabel(double value, const panel::AxisLook& look, double step = 0.0);

// The fixed marker step of an axis over [lo, hi], or 0 when the view should
// choose (no step given, or too few or too many markers for that range).
double MarkerStep(const panel::AxisLook& look, double lo, double hi);

}  // namespace hm::qt
