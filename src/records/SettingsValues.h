#pragma once
// What the program can use of the display and alarm records, as tables of
// checks in the form of the instrument configuration's (driver's
// ConfigLimits.h): an enumerated element past its ring's items, an alarm limit
// that is not a number, a recording file that is no regular file, a recording
// comment longer than a record line carries.
#include <span>
#include <string>
#include <string_view>

#include "driver/ConfigLimits.h"
#include "mainroutine/DisplayRecords.h"

namespace hm::records {

// "Alarm Raw", "Alarm sDev", "Alarm P-P" past "Bz", and a limit that is NaN (no
// value compares with it, so its alarm could never fire). An infinite limit
// stays: it is no limit on that side, and compares as such.
std::span<const config::FieldCheck<config::AlarmConfig>> AlarmConfigChecks();

// "Display Type", "3D Ref Axis" and "Playback Delay" past their items, a
// "Record file" that is there but is no regular file (a folder, a FIFO, a
// device), and a "Record comment" longer than kMaxRecordCommentBytes.
std::span<const config::FieldCheck<config::UIFConfig>> UIFConfigChecks();

// What the message box says when the "Record comment" entry was cut.
inline constexpr char kCommentCutText[] =
    "Record comment:\ntoo long for a record line\n(at most 64856 bytes):\nits end is cut off.";

// `comment` cut to at most kMaxRecordCommentBytes, at the start of a UTF-8
// character (a byte that continues one is never the first left out).
std::string BoundedRecordComment(std::string_view comment);

}  // namespace hm::records
