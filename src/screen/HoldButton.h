#pragma once
// The four Hold buttons: one hidden "Hold" pauses measuring whichever page the
// press came from. A press counts only when more than the dead time has passed
// since the last press taken of any Hold button, "Record" or "Review" (one tick
// count, "Debounce", for all six).
#include <cstdint>

#include "mainroutine/MainContext.h"

namespace hm::screen {

// The dead time of the Hold buttons (and of "Record").
inline constexpr uint32_t kHoldDebounceMs = 100;

// Whether a press at tick `now` counts: more than `deadTimeMs` since the tick
// `lastTaken`, in 32-bit unsigned arithmetic, so that a wrap of the tick count
// between the two still gives the true distance.
bool PressAccepted(uint32_t now, uint32_t lastTaken, uint32_t deadTimeMs);

// The operation of each Hold button (`HoldButtonNum`, `HoldButtonPlot`,
// `HoldButtonFile` and `HoldButtonSetup` are one and the same). Accepted: one
// beep, "Debounce" := `tick`, "Hold" := `newValue`. Refused: nothing; the
// button shows its new value until the idle time-out sets all four to "Hold".
void HoldButton(mainroutine::MainContext& ctx, bool accepted, uint32_t tick, bool newValue);

// A press of any Hold button with the new value `newValue`, taken at the
// current tick count when the dead time has passed.
void HoldPress(mainroutine::MainContext& ctx, bool newValue);

}  // namespace hm::screen
