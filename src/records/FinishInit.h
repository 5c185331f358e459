#pragma once
// The end of "UI: Init": on success the instrument is in service and the
// controls that need it are enabled.
#include "mainroutine/MainContext.h"
#include "mainroutine/UIState.h"

namespace hm::records {

// Codes 0 and the measurement warnings 204 to 207 count as success.
bool InitSucceeded(int32_t code);

// Success: "Failed" := false, the instrument controls enabled, "error out" := no
// error, [ "UI: Thermometer display", "UI: Clear Plot", "UI: Close Message" ].
// Otherwise [ "UI: Failed to Initialize" ] and nothing else changes.
mainroutine::StateQueue FinishInit(mainroutine::MainContext& ctx, int32_t code);

}  // namespace hm::records
