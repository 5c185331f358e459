#include "controller/StateCases.h"
#include "measure/PlotReset.h"

namespace hm::controller {

// "UI: Clear Plot": both chart histories cleared, the point counter reset and,
// in the raw display type, the sample chart's decimation chosen anew.
StateQueue UIClearPlot(Ctx& ctx) {
    measure::ClearPlots(ctx);
    return SMEmptyState();
}

}  // namespace hm::controller
