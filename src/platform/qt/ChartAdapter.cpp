// Waveform charts and XY graphs: the renderer draws them from their models
// apart from values and looks, at most 30 times a second (see ControlItem).
#include "platform/qt/ChartWidget.h"
#include "platform/qt/ControlAdapter.h"

namespace hm::qt {

namespace {

QWidget* Create(QWidget* parent, const panel::Control&, int scale, InputSink) { return new ChartWidget(parent, scale); }

}  // namespace

const ControlAdapter kChartAdapter{Create, ShownAsNothing, ApplyNoValue, ApplyNoLook};

}  // namespace hm::qt
