/*
 * Works out from a display type which charts, which indicators and which check-box state the main
 * window shows, and puts that onto the panel. PlotDisplayFlags merges the start-up chart flags
 * with the FFT flag, so start-up and later display-type switches give the same result.
 * ApplyPlotDisplayFlags then writes those flags to the controls.
 */
#include "screen/PlotDisplay.h"

#include <string_view>

#include "screen/InitUIFromConfig.h"
#include "screen/MainPanelControls.h"

namespace hm::screen {

// One rule for the start values and the display-type switch: the start's flags.
DisplayFlags PlotDisplayFlags(uint16_t displayType) {
    const InitialDisplayFlags charts = InitDisplayFlags(displayType);
    const bool axes = InitFftFlag(displayType);
    DisplayFlags f;
    f.samplePlot = charts.samplePlot;
    f.timePlot = charts.timePlot;
    f.xyPlot = charts.xyPlot;
    // Exactly one of the two indicator groups is visible: the FFT flag selects the axis group, and
    // its absence selects the peak group.
    f.peakIndicators = !axes;
    f.axisIndicators = axes;
    f.plotCheckBoxesDisabled = charts.plotCheckBoxesDisabled;
    return f;
}

void ApplyPlotDisplayFlags(panel::Panel& panel, const DisplayFlags& flags) {
    using namespace ctl;
    panel.setVisible(TimePlot, flags.timePlot);
    panel.setVisible(SamplePlot, flags.samplePlot);
    for (std::string_view label : {PeakFrequency.label, TargetFrequency.label, PeakAmplitude.label})
        panel.setVisible(label, flags.peakIndicators);
    for (std::string_view label : {MaxBz.label, Bx.label, MaxBy.label, Bz.label, By.label})
        panel.setVisible(label, flags.axisIndicators);
    // The uint8 goes straight into the disabled state: 0 enables the boxes, 2 disables and greys
    // them. Their ticks are left unchanged.
    for (std::string_view label : {BzPlot.label, ByPlot.label, BxPlot.label, BPlot.label})
        panel.setDisabled(label, flags.plotCheckBoxesDisabled);
    panel.setVisible(XYPlot, flags.xyPlot);
}

}  // namespace hm::screen
