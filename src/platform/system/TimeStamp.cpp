#include "platform/system/TimeStamp.h"

#include <cmath>
#include <initializer_list>

namespace hm::sys {
namespace {
constexpr double kTwo64 = 18446744073709551616.0;

uint64_t FractionFromDouble(double f) {  // 0 <= f < 1
    double scaled = std::ldexp(f, 64);
    if (scaled >= kTwo64) return UINT64_MAX;
    if (scaled <= 0.0) return 0;
    return static_cast<uint64_t>(scaled);
}

bool IsLeapYear(int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int64_t year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Days from 1970-01-01 to the given date of the proleptic Gregorian calendar.
int64_t DaysFromCivil(int64_t y, int m, int d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yearOfEra = y - era * 400;
    const int64_t dayOfYear = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

// The local time's offset from UTC in seconds at a Unix time.
bool OffsetFromUtc(int64_t unix, int64_t& offset) {
    const std::time_t t = static_cast<std::time_t>(unix);
    std::tm tm{};
    if (localtime_r(&t, &tm) == nullptr) return false;
    offset = tm.tm_gmtoff;
    return true;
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

bool ToLocalDateTime(const TimeStamp& t, DateTime& d) {
    const std::time_t unix = static_cast<std::time_t>(t.seconds - kUnixEpochOffset);
    std::tm tm{};
    if (localtime_r(&unix, &tm) == nullptr) return false;
    d.year = tm.tm_year + 1900;
    d.month = tm.tm_mon + 1;
    d.day = tm.tm_mday;
    d.hour = tm.tm_hour;
    d.minute = tm.tm_min;
    d.second = tm.tm_sec;
    d.fractionalSecond = std::ldexp(static_cast<double>(t.fraction), -64);
    return true;
}

DateTime ToLocalDateTime(const TimeStamp& t) {
    DateTime d;
    ToLocalDateTime(t, d);
    return d;
}

bool FromLocalDateTime(const DateTime& d, TimeStamp& out) {
    if (d.year < 1 || d.year > 9999 || d.month < 1 || d.month > 12 || d.day < 1 ||
        d.day > DaysInMonth(d.year, d.month) || d.hour < 0 || d.hour > 23 || d.minute < 0 || d.minute > 59 ||
        d.second < 0 || d.second > 60)
        return false;
    // The local time read as if it were UTC; the instant is that minus the offset
    // from UTC in force at the instant. Around a change of offset zero, one or two
    // instants qualify; the offsets in force a day before, at and a day after
    // cover them all.
    const int64_t local = DaysFromCivil(d.year, d.month, d.day) * 86400 + d.hour * 3600 + d.minute * 60 + d.second;
    bool found = false;
    int64_t unix = 0;
    for (int64_t probe : {local - 86400, local, local + 86400}) {
        int64_t offset = 0;
        if (!OffsetFromUtc(probe, offset)) continue;
        const int64_t candidate = local - offset;
        int64_t check = 0;
        if (!OffsetFromUtc(candidate, check) || check != offset) continue;
        if (!found || candidate < unix) unix = candidate;  // the earlier of two
        found = true;
    }
    if (!found) {
        int64_t before = 0;
        if (!OffsetFromUtc(local - 86400, before)) return false;
        unix = local - before;
    }
    out = AddSeconds(TimeStamp{unix + kUnixEpochOffset, 0}, d.fractionalSecond);
    return true;
}

}  // namespace hm::sys
