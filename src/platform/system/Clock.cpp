/*
 * SystemClock gives the real platform time: ticks from the monotonic steady clock, time stamps
 * from the wall clock, and sleepMs blocks the calling thread.
 */
#include "platform/system/Clock.h"

#include <chrono>
#include <thread>

namespace hm::sys {

uint32_t SystemClock::tickMs() const {
    auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
    return static_cast<uint32_t>(ms.count());
}

TimeStamp SystemClock::now() const {
    auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
                  .count();
    int64_t s = ns / 1000000000;
    int64_t rem = ns % 1000000000;
    // Keeps the nanosecond part in 0..999999999 before the epoch: -1.5 s gives s -2, rem
    // 500000000.
    if (rem < 0) {
        rem += 1000000000;
        --s;
    }
    return FromUnix(s, static_cast<uint32_t>(rem));
}

void SystemClock::sleepMs(uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace hm::sys
