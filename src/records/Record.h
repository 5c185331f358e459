#pragma once
// Appends one measured block to a recording file (format: RecordingFile.h).
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

#include "platform/system/ErrorRecord.h"
#include "platform/system/FileWrites.h"
#include "platform/system/TimeStamp.h"

namespace hm::records {

// Opens the existing regular file `filePath` (never creates it), writes the header
// line first when `recordNo` is 0 and the file is empty (or, when the file's last
// line has no line end, that line end first), then one line per sample
// i below the shortest of the five arrays, and closes the file; nothing stays open
// between calls.
// The values are written as they are given (the caller has divided them by the
// unit's divisor). CR, LF and TAB in `units`, `serialNo` and `comment` are
// written as blanks: every line has ten fields.
//
// Each line is one write; the first that fails ends the block, and so does a line
// that would take the file past kMaxRecordingFileBytes (code 6). A block is in the
// file whole or not at all: after a failure the file is cut back to where it
// ended before the call. A missing file is code 7 (the file is never created);
// texts that would make a line longer than kMaxRecordLineBytes are refused before
// anything is written (code 1). Errors of the system carry its reason in their
// source ("...: No space left on device"). `writes` stands in for the system's
// calls that append and cut back (nullptr: the system's).
struct RecordWritten {
    // The error of the open, a write or the close; none when all went well.
    sys::ErrorRecord error;
    // Nothing of the block is in the file: the open or a write failed, and what
    // was written of it is cut off again.
    bool blockLeftOut = false;
    // Set when the file could not be cut back after a failed write: it then ends
    // in a part of the block.
    sys::ErrorRecord cutError;
    // The file was opened: its blocks from before are there as they were (else it
    // may be gone altogether).
    bool opened = false;
};
RecordWritten Record(const std::filesystem::path& filePath, uint16_t temperature,
                     std::span<const sys::TimeStamp> timestampArray, uint32_t recordNo, std::span<const double> bArray,
                     std::span<const double> bxArray, std::span<const double> byArray, std::span<const double> bzArray,
                     std::string_view units, std::string_view serialNo, std::string_view comment,
                     sys::FileWrites* writes = nullptr);

}  // namespace hm::records
