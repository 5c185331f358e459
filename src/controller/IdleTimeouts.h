#pragma once
// The idle state's time-outs, which pace the application: measuring, holding,
// initialising, and the one-second wait before a retry.
#include <cstdint>

namespace hm::controller {

inline constexpr int32_t kRunningTimeoutMs = 10;
inline constexpr int32_t kHoldTimeoutMs = 100;
inline constexpr int32_t kInitTimeoutMs = 10;
inline constexpr int32_t kRetryTimeoutMs = 1000;

}  // namespace hm::controller
