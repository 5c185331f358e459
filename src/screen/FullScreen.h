#pragma once
// Full screen with the soft keyboard as "Keyboard" asks, and the start-up layout.
#include "mainroutine/MainContext.h"

namespace hm::screen {

// Full screen; the soft keyboard and its button up when "Keyboard" is on.
void ApplyFullScreen(mainroutine::MainContext& ctx);

// Both charts in sweep mode (which clears them), "Sample plot" shown and "Time
// Plot" hidden with the X scale 0 to 6, "Keyboard" shown and off, the "Numeric"
// page in front.
void AdjustPanelLayout(mainroutine::MainContext& ctx);

}  // namespace hm::screen
