#pragma once
// The "Stop" button: the orderly end of the application.
#include "controller/UIState.h"
#include "screen/MainContext.h"

namespace hm::records {

// A press: "Stop" back to false, "Settings File path" := the settings file beside
// the executable, and the request [ "UI: Flush SM", "UI: Save Settings",
// "UI: Close", "UI: Reset UIF" ]. A release: the empty request.
controller::StateQueue StopRequest(screen::MainContext& ctx, bool newValue);

}  // namespace hm::records
