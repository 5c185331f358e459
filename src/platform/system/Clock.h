#pragma once
// The clock every wait and every time stamp comes from. The application runs on
// SystemClock; tests run whole scenarios in virtual time on VirtualClock.
#include <cstdint>

#include "platform/system/TimeStamp.h"

namespace hm::sys {

class Clock {
  public:
    virtual ~Clock() = default;
    // Milliseconds, wrapping at 2^32; compare with unsigned subtraction.
    virtual uint32_t tickMs() const = 0;
    // The current time.
    virtual TimeStamp now() const = 0;
    // Lets `ms` milliseconds pass (a real sleep, or an advance of virtual time).
    virtual void sleepMs(uint32_t ms) = 0;
};

class SystemClock final : public Clock {
  public:
    uint32_t tickMs() const override;
    TimeStamp now() const override;
    void sleepMs(uint32_t ms) override;
};

class VirtualClock final : public Clock {
  public:
    explicit VirtualClock(uint32_t startTick = 0, TimeStamp startTime = FromUnix(1781000000))
        : tick_(startTick), now_(startTime) {}
    uint32_t tickMs() const override { return tick_; }
    TimeStamp now() const override { return now_; }
    void sleepMs(uint32_t ms) override { advance(ms); }
    void advance(uint32_t ms) {
        tick_ += ms;  // wraps like the platform's tick count
        now_ = AddSeconds(now_, ms / 1000.0);
    }
    void setNow(TimeStamp t) { now_ = t; }

  private:
    uint32_t tick_;
    TimeStamp now_;
};

// Milliseconds from `since` to `now` across a wrap of the tick count.
inline uint32_t TicksSince(uint32_t now, uint32_t since) { return now - since; }

}  // namespace hm::sys
