#pragma once
// Which chart and which indicators each display type shows: the raw samples in
// "Sample plot", the statistics in "Time Plot", a spectrum in "X-Y Plot" with
// its peak in place of the axis indicators.
#include <cstdint>

#include "platform/panel/Panel.h"

namespace hm::screen {

struct DisplayFlags {
    bool samplePlot = false;             // raw: 0 and every value above 6
    bool timePlot = false;               // statistics: 1 "sDev", 2 "P-P"
    bool xyPlot = false;                 // spectrum: 3 to 6
    bool peakIndicators = false;         // "Peak Frequency", "Target Frequency", "Peak Amplitude"
    bool axisIndicators = false;         // "Bx", "By", "Bz", "Max By", "Max Bz"
    uint8_t plotCheckBoxesDisabled = 0;  // 0 enabled, 2 disabled and greyed (spectrum)
    bool operator==(const DisplayFlags&) const = default;
};

DisplayFlags PlotDisplayFlags(uint16_t displayType);

// Shows and hides the charts and indicators and greys the plot check boxes as
// the flags say, in the order "UI: Plot Display" writes them. The check boxes
// keep their values.
void ApplyPlotDisplayFlags(panel::Panel& panel, const DisplayFlags& flags);

}  // namespace hm::screen
