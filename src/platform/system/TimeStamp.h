#pragma once
// Time stamps: signed 64-bit whole seconds since 1904-01-01 00:00:00 UTC plus a
// 64-bit binary fraction of a second.
#include <compare>
#include <cstdint>
#include <ctime>

namespace hm::sys {

// Seconds from 1904-01-01 to 1970-01-01 (the Unix epoch).
inline constexpr int64_t kUnixEpochOffset = 2082844800;

struct TimeStamp {
    int64_t seconds = 0;
    uint64_t fraction = 0;  // units of 2^-64 s

    auto operator<=>(const TimeStamp&) const = default;
};

// Whole and fractional seconds as one double (loses resolution far from 1904).
double ToSeconds(const TimeStamp& t);

// t + s seconds, exact in the whole seconds and to about 1e-16 s in the fraction.
TimeStamp AddSeconds(const TimeStamp& t, double s);
// a - b in seconds.
double DiffSeconds(const TimeStamp& a, const TimeStamp& b);

TimeStamp FromUnix(int64_t unixSeconds, uint32_t nanoseconds = 0);

// A calendar date and time, broken down in local time or UTC.
struct DateTime {
    int year = 1904, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;
    double fractionalSecond = 0.0;  // 0 <= f < 1
};

DateTime ToLocalDateTime(const TimeStamp& t);
// As above; false when the system cannot express the instant in local time (a
// year beyond its calendar).
bool ToLocalDateTime(const TimeStamp& t, DateTime& out);

// The local date and time as a time stamp; false when the date does not exist
// (a month of 13, February 30th, a negative hour) or its year lies outside 1 to
// 9999. Second 60 is the first second of the next minute. Where the clocks go
// back, a local time of the repeated hour is read as its first occurrence (still
// daylight-saving time); a local time in the hour skipped where they go forward
// is read with the offset in force before the change (02:30 becomes 03:30).
bool FromLocalDateTime(const DateTime& d, TimeStamp& out);

}  // namespace hm::sys
