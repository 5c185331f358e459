#pragma once
// The "Record" and "Review" buttons: presses debounced against the one tick
// count kept in "Debounce" (shared with the Hold buttons).
#include <cstdint>

#include "mainroutine/MainContext.h"

namespace hm::records {

// Dead times after an accepted press: 100 ms for "Record" (and Hold), 500 ms for "Review".
inline constexpr uint32_t kRecordDebounceMs = 100;
inline constexpr uint32_t kReviewDebounceMs = 500;

// Whether a press at tick `now` comes more than `deadTimeMs` after the last
// accepted press at `debounce`, in unsigned 32-bit arithmetic, so across the
// tick count's wrap as well.
bool PressAccepted(uint32_t now, uint32_t debounce, uint32_t deadTimeMs);

// Accepted: one beep, "Debounce" := `tick`, the new value. Refused: the old value.
bool RecordButton(mainroutine::MainContext& ctx, bool accepted, uint32_t tick, bool oldValue, bool newValue);

// Accepted: "File offset" := -1, recording switched off ("Record Light",
// "Record"), "Debounce" := `tick`, one beep, the rate lamps in the colours of the
// new mode (yellow while reviewing). Refused: "Review" := `oldValue`. The caller
// clears the running maxima of the raw display on an accepted press; this tells
// whether it was.
bool ReviewButton(mainroutine::MainContext& ctx, bool accepted, uint32_t tick, bool oldValue, bool newValue);

}  // namespace hm::records
