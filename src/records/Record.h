#pragma once
// Appends one measured block to a recording file (format: RecordingFile.h).
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

#include "platform/system/ErrorRecord.h"
#include "platform/system/TimeStamp.h"
#include "platform/system/UserServices.h"

namespace hm::records {

// Opens the existing regular file `filePath` (never creates it), writes the header
// line first when `recordNo` is 0 and the file is empty (or, when the file's last
// line has no line end, that line end first), then one line per sample
// i below the shortest of the five arrays, and closes the file; nothing stays open
// between calls.
// The values are written as they are given (the caller has divided them by the
// unit's divisor). CR and LF in `units`, `serialNo` and `comment` are written as
// blanks, and so is TAB in `units` and `serialNo`.
//
// Each line is one write. A missing file is code 7, and with `notFoundAdvisory`
// the message "\"<path>\" not found." is shown first; an error of the open or the
// header skips every line; a failed line (its fragment cut off again) does not stop
// the lines after it. The result is the error of the open or the header, else the
// first failed line's, else the close's. A line that would take the file past
// kMaxRecordingFileBytes fails with code 6; texts that would make a line longer
// than kMaxRecordLineBytes are refused before anything is written (code 1).
sys::ErrorRecord Record(const std::filesystem::path& filePath, uint16_t temperature,
                        std::span<const sys::TimeStamp> timestampArray, uint32_t recordNo,
                        std::span<const double> bArray, std::span<const double> bxArray,
                        std::span<const double> byArray, std::span<const double> bzArray, std::string_view units,
                        std::string_view serialNo, std::string_view comment,
                        sys::UserServices* notFoundAdvisory = nullptr);

}  // namespace hm::records
