#pragma once
// When the field is over the measuring range, one rule for the over-range bars
// of "UI: Plot" and the highlighting of "UI: OverRange": an axis is over range
// when the magnitude of its last sample reaches "Scale Max" (a sample that is
// not a number never does). Converter counts ("ADC") say nothing against a full
// scale in microtesla: there the instrument's own status decides, "Code T-1"
// holding the over-range code, for every axis alike (the status names no axis).
#include "platform/panel/Panel.h"

namespace hm::measure {

// "Code T-1" holds the instrument's over-range code (`kOverRange`).
bool OverRangeReported(const panel::Panel& panel);

// Whether the axis with this last sample (microtesla, or counts in "ADC") is over range.
bool AxisOverRange(const panel::Panel& panel, double lastSample);

// The over-range bars: the largest magnitude of the three last samples, in
// microtesla; in "ADC" full ("Scale Max") while over range is reported, else empty.
double OverRangeBar(const panel::Panel& panel, double lastBx, double lastBy, double lastBz);

}  // namespace hm::measure
