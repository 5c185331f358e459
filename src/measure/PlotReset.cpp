#include "measure/PlotReset.h"

#include <algorithm>

#include "screen/MainPanelControls.h"

namespace hm::measure {

namespace ctl = screen::ctl;

mainroutine::StateQueue ResetPlotsRequest(mainroutine::MainContext& ctx) {
    panel::Panel& p = ctx.panel;
    const uint16_t count = p.get(ctl::ResetPlotsPDA);
    if (count >= kClearPlotThreshold) return {mainroutine::UIState::ClearPlot};
    uint32_t added = 0;
    switch (p.get(ctl::DisplayTypePlot)) {
        case 0: {
            // A factor of 0 would divide by zero; the chart takes every sample then.
            const uint16_t factor = std::max<uint16_t>(p.get(ctl::DecimatingFactor), 1);
            added = p.get(ctl::ZorvixConfig).TrigCount / factor;
            break;
        }
        case 1:
        case 2: added = 1; break;
        default: break;
    }
    p.set(ctl::ResetPlotsPDA, static_cast<uint16_t>(std::min<uint32_t>(count + added, UINT16_MAX)));
    return {};
}

}  // namespace hm::measure
