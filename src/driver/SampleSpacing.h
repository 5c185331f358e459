#pragma once
// How far apart the probe takes the samples of a block, from the configuration
// record alone: the time axis of every block the program measures (spectrum,
// charts, time stamps) and the time it waits for a block both follow from it.
#include <cstdint>

#include "driver/ZorvixConfigRecord.h"

namespace hm::config {

// One conversion of the probe; a sample of n averaged conversions takes n times
// as long, and the probe never samples faster than that.
inline constexpr double kConversionSeconds = 0.0001465;

// The time one sample takes at the averaging count (0 counts as 1).
double AveragedSampleSeconds(uint16_t avgCount);

// Seconds between two samples of a block: "IMMediate" samples as fast as the
// averaging allows; "TIMer" once a period, but never faster than that (a too
// short period only lights the Rate lamp); "BUS" once per trigger, the samples
// shown a period apart. A source beyond "BUS" counts as the timer.
double SampleSpacing(const ZorvixConfig& cfg);

}  // namespace hm::config
