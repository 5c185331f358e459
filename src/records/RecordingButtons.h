#pragma once
// The "Record" and "Review" buttons: presses debounced against the one tick
// count kept in "Debounce" (shared with the Hold buttons).
#include <cstdint>

#include "mainroutine/MainContext.h"

namespace hm::records {

// Dead times after an accepted press (screen::PressAccepted tells): 100 ms for
// "Record" (as for Hold), 500 ms for "Review".
inline constexpr uint32_t kRecordDebounceMs = 100;
inline constexpr uint32_t kReviewDebounceMs = 500;

// Accepted: one beep, "Debounce" := `tick`, the new value. Refused: the old value.
bool RecordButton(mainroutine::MainContext& ctx, bool accepted, uint32_t tick, bool oldValue, bool newValue);

// Accepted: "File offset" := -1, recording switched off ("Record Light",
// "Record"), "Debounce" := `tick`, one beep, the rate lamps in the colours of the
// new mode (yellow while reviewing). Refused: "Review" := `oldValue`. The caller
// clears the running maxima of the raw display on an accepted press; this tells
// whether it was.
bool ReviewButton(mainroutine::MainContext& ctx, bool accepted, uint32_t tick, bool oldValue, bool newValue);

}  // namespace hm::records
