#pragma once
// The chart point counter that asks for a chart clear once it reaches 5000.
#include "mainroutine/MainContext.h"
#include "mainroutine/UIState.h"

namespace hm::measure {

inline constexpr uint16_t kClearPlotThreshold = 5000;

// At 5000 points or more: [ "UI: Clear Plot" ] and the counter unchanged. Else
// the counter advances by the points one block adds to the charts of the
// current display type, and the request is empty.
mainroutine::StateQueue ResetPlotsRequest(mainroutine::MainContext& ctx);

}  // namespace hm::measure
