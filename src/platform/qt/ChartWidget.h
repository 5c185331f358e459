#pragma once
// Waveform charts and the XY graph, drawn with QCustomPlot from the panel's
// chart models. `draw` takes a model's current state; it queues one replot,
// which QCustomPlot coalesces, so a chart is drawn at most once per pump (the
// renderer calls it at most 30 times a second). The look is set again only
// when it changed. Lines break at gaps (NaN); points whose line would hardly
// show inside the plot (a point alone, points closer together than the disc,
// a point on the edge whose line comes from beyond it) get a small disc
// in the plot's colour, so a chart that holds a reading never looks empty.
#include <qcustomplot.h>

#include <optional>

#include "platform/panel/Charts.h"
#include "platform/qt/ChartFrame.h"

namespace hm::qt {

class ChartWidget : public QCustomPlot {
  public:
    ChartWidget(QWidget* parent, int scale);
    void draw(const panel::WaveformChartModel& chart);
    void draw(const panel::XYGraphModel& graph);
    // The frame drawn last (for tests).
    const ChartFrame& frame() const { return frame_; }

  private:
    void applyLook(const panel::ChartLook& look, int plots, bool logY);
    void applyFrame(const panel::ChartLook& look);
    void fitLabels(const panel::ChartLook& look);
    struct AppliedLook {
        panel::ChartLook look;
        int plots = 0;
        bool logY = false;
    };
    int scale_;
    std::optional<AppliedLook> applied_;
    ChartFrame frame_;
    QCPItemStraightLine* cursorX_ = nullptr;
    QCPItemStraightLine* cursorY_ = nullptr;
};

}  // namespace hm::qt
