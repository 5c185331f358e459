/*
 * Chooses the sample chart's decimation and keeps the counter that asks for chart clears.
 * ClearPlots resets the counter and, in the raw display type, recomputes the factor.
 * ResetPlotsRequest runs at each idle time-out. It either asks for a clear or advances the counter
 * by ReadDecimation, which divides TrigCount by the stored factor.
 */
#include "measure/PlotReset.h"

#include <algorithm>
#include <cmath>

#include "driver/SampleSpacing.h"
#include "platform/system/Rounding.h"
#include "screen/BlockOnHand.h"
#include "screen/MainPanelControls.h"

namespace hm::measure {

namespace ctl = screen::ctl;

uint16_t DecimationFactorOf(const config::ZorvixConfig& zc) {
    // Example: spacing 0.001 s gives 6000 samples, and 6000 / 190 = 31.6, which rounds up to 32;
    // with TrigCount 20 the factor is 20.
    const double perPoint = std::ceil((kSampleChartSeconds / config::SampleSpacing(zc)) / kSampleChartPoints);
    return std::min(zc.TrigCount, sys::ToInteger<uint16_t>(perPoint));
}

void DecimationFactor(mainroutine::MainContext& ctx) {
    panel::Panel& p = ctx.panel;
    {
        panel::Control& sample = p.edit(ctl::SamplePlot);
        // The X range is set only when the control carries a chart.
        if (sample.chart) {
            sample.chart->xMax = kSampleChartPoints;
            sample.chart->xMin = 0.0;
        }
    }
    p.set(ctl::DecimatingFactor, DecimationFactorOf(p.get(ctl::ZorvixConfig)));
}

void ClearPlots(mainroutine::MainContext& ctx) {
    panel::Panel& p = ctx.panel;
    p.set(ctl::ResetPlotsPDA, uint16_t{0});
    if (p.get(ctl::DisplayTypePlot) == 0) DecimationFactor(ctx);
    screen::ClearWaveformCharts(p);
}

uint16_t ReadDecimation(uint16_t count, uint16_t displayType, uint16_t trigCount, uint16_t decimatingFactor) {
    uint32_t added = 0;
    switch (displayType) {
        // Example: TrigCount 100 with factor 32 adds 3, since the division is integer.
        case 0: added = trigCount / UsableDecimation(decimatingFactor); break;
        case 1:
        case 2: added = 1; break;
        default: break;
    }
    // Capped at 65535 so that the 16-bit counter stops there instead of wrapping.
    return static_cast<uint16_t>(std::min<uint32_t>(count + added, UINT16_MAX));
}

mainroutine::StateQueue ResetPlotsCheck(mainroutine::MainContext& ctx, uint16_t count) {
    panel::Panel& p = ctx.panel;
    // Here the counter is left as it is; the clear this asks for is what resets it.
    if (count >= kClearPlotThreshold) return {mainroutine::UIState::ClearPlot};
    p.set(ctl::ResetPlotsPDA, ReadDecimation(count, p.get(ctl::DisplayTypePlot), p.get(ctl::ZorvixConfig).TrigCount,
                                             p.get(ctl::DecimatingFactor)));
    return {};
}

mainroutine::StateQueue ResetPlotsRequest(mainroutine::MainContext& ctx) {
    return ResetPlotsCheck(ctx, ctx.panel.get(ctl::ResetPlotsPDA));
}

}  // namespace hm::measure
