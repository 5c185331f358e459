#pragma once
// Time stamps as the recording file writes them: local time, year, month, day,
// hour, minute and seconds with nine decimals, "2024.05.17 08:03:07.500000000"
// (29 characters for the years 1000 to 9999). The text carries no time zone.
//
// The seconds are the instant's exact fraction rounded to nine decimals, halves
// up; a value that rounds up to the next second carries into the seconds only
// ("59.9999999996" is written 60.000000000, the minute stays), which reads back
// as the right instant. Reading accepts numbers without leading zeros and ignores
// what follows the seconds. A text written and read on the same system gives back
// the instant within one nanosecond, except inside the hour that is repeated when
// daylight-saving time ends: that hour is read as its first occurrence.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/system/ErrorRecord.h"
#include "platform/system/TimeStamp.h"

namespace hm::records {

// Room for any text FormatTimeStampText writes.
inline constexpr size_t kTimeStampTextMaxChars = 48;

// Writes the text to `out` (at least kTimeStampTextMaxChars bytes) and returns
// its length; 0 when the instant has no local date (a year beyond the system's
// calendar). Never allocates.
size_t FormatTimeStampText(const sys::TimeStamp& t, char* out);

struct TimeStampOutResult {
    sys::ErrorRecord error;  // only for an instant that has no local date (code 1)
    std::string text;
};
TimeStampOutResult TimeStampOut(const sys::TimeStamp& t);

struct TimeStampInResult {
    sys::ErrorRecord error;  // code 1: the text does not scan, or its date does not exist
    sys::TimeStamp timeStamp;
};
// Scans "%d.%d.%d %d:%d:%f": year, month, day, hour, minute and seconds. The
// numbers a failed scan did not reach count as 0. A date that does not exist
// (month 0, February 30th, a year outside 1 to 9999), which includes every text
// that does not scan up to its day, gives the zero time stamp.
TimeStampInResult TimeStampIn(std::string_view text);

}  // namespace hm::records
