/*
 * Copies the four plot enables of the configuration record onto the per-plot visibility of both
 * waveform charts.
 */
#include "screen/PlotVisibility.h"

#include <array>
#include <string_view>

#include "screen/MainPanelControls.h"

namespace hm::screen {

void ApplyPlotVisibility(panel::Panel& panel, const config::UIFConfig& uif) {
    const std::array<bool, 4> shown = {uif.BPlotEnable, uif.BxPlotEnable, uif.ByPlotEnable, uif.BzPlotEnable};
    for (std::string_view chart : {ctl::SamplePlot, ctl::TimePlot}) {
        panel::Control& c = panel.edit(chart);
        // A control with no chart data is skipped.
        if (!c.chart) continue;
        std::vector<bool>& visible = c.chart->plotVisible;
        // Too short a list is padded to four with visible entries. Plots past the fourth keep
        // their setting.
        if (visible.size() < shown.size()) visible.resize(shown.size(), true);
        for (size_t i = 0; i < shown.size(); ++i) visible[i] = shown[i];
    }
}

}  // namespace hm::screen
