#pragma once
// The "Stop" button: the orderly end of the application.
#include "mainroutine/MainContext.h"
#include "mainroutine/UIState.h"

namespace hm::records {

// A press: "Stop" back to false, "Settings File path" := the settings file beside
// the executable, and the request [ "UI: Flush SM", "UI: Save Settings",
// "UI: Close", "UI: Reset UIF" ]. A release: the empty request.
mainroutine::StateQueue StopRequest(mainroutine::MainContext& ctx, bool newValue);

}  // namespace hm::records
