#pragma once
// The error codes of the analysis routines, in the error record's `code`.
#include <cstdint>

namespace hm::analysis {

// The single-tone search got fewer than three samples.
inline constexpr int32_t kErrorToneTooFewSamples = 5301;
// The single-tone search got a sample period that is not a positive finite number.
inline constexpr int32_t kErrorToneSamplePeriod = 5302;
// FFTW could not allocate the buffers or make the plan of a transform size.
inline constexpr int32_t kErrorFftPlan = 5303;

}  // namespace hm::analysis
