#include "platform/system/TimeStamp.h"

#include <cmath>

namespace hm::sys {
namespace {
constexpr double kTwo64 = 18446744073709551616.0;

uint64_t FractionFromDouble(double f) {  // 0 <= f < 1
    double scaled = std::ldexp(f, 64);
    if (scaled >= kTwo64) return UINT64_MAX;
    if (scaled <= 0.0) return 0;
    return static_cast<uint64_t>(scaled);
}
}  // namespace

double ToSeconds(const TimeStamp& t) {
    return static_cast<double>(t.seconds) + std::ldexp(static_cast<double>(t.fraction), -64);
}

TimeStamp AddSeconds(const TimeStamp& t, double s) {
    if (!std::isfinite(s)) return t;
    double whole = std::floor(s);
    double frac = s - whole;  // 0 <= frac < 1
    TimeStamp r = t;
    r.seconds += static_cast<int64_t>(whole);
    uint64_t add = FractionFromDouble(frac);
    uint64_t sum = r.fraction + add;
    if (sum < r.fraction) ++r.seconds;  // carry out of the fraction
    r.fraction = sum;
    return r;
}

double DiffSeconds(const TimeStamp& a, const TimeStamp& b) {
    double whole = static_cast<double>(a.seconds - b.seconds);
    double frac = std::ldexp(static_cast<double>(a.fraction), -64) - std::ldexp(static_cast<double>(b.fraction), -64);
    return whole + frac;
}

TimeStamp FromUnix(int64_t unixSeconds, uint32_t nanoseconds) {
    TimeStamp t{unixSeconds + kUnixEpochOffset, 0};
    return AddSeconds(t, nanoseconds * 1e-9);
}

DateTime ToLocalDateTime(const TimeStamp& t) {
    std::time_t unix = static_cast<std::time_t>(t.seconds - kUnixEpochOffset);
    std::tm tm{};
    localtime_r(&unix, &tm);
    DateTime d;
    d.year = tm.tm_year + 1900;
    d.month = tm.tm_mon + 1;
    d.day = tm.tm_mday;
    d.hour = tm.tm_hour;
    d.minute = tm.tm_min;
    d.second = tm.tm_sec;
    d.fractionalSecond = std::ldexp(static_cast<double>(t.fraction), -64);
    return d;
}

bool FromLocalDateTime(const DateTime& d, TimeStamp& out) {
    if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > 31 || d.hour < 0 || d.hour > 23 || d.minute < 0 ||
        d.minute > 59 || d.second < 0 || d.second > 60)
        return false;
    std::tm tm{};
    tm.tm_year = d.year - 1900;
    tm.tm_mon = d.month - 1;
    tm.tm_mday = d.day;
    tm.tm_hour = d.hour;
    tm.tm_min = d.minute;
    tm.tm_sec = d.second;
    tm.tm_isdst = -1;
    std::tm probe = tm;
    std::time_t unix = mktime(&probe);
    // mktime normalises impossible dates (February 30th becomes March 2nd); refuse them.
    if (probe.tm_mday != d.day || probe.tm_mon != d.month - 1 || probe.tm_year != d.year - 1900) return false;
    out = AddSeconds(TimeStamp{static_cast<int64_t>(unix) + kUnixEpochOffset, 0}, d.fractionalSecond);
    return true;
}

}  // namespace hm::sys
