#pragma once
// The recording file: tab-separated text in a single-byte encoding, every line
// ending in CR LF. A header line, then one line per sample of ten fields:
//
//   Block  B  Bx  By  Bz  Units  Temperature  Timestamp  Serial No.  Comment
//
// block number (decimal), the four field values in the named unit (number text
// of NumberTextG6.h), the unit's name, the probe temperature word (decimal), the
// sample's local time (TimeStampText.h), the instrument's serial number and the
// comment, which runs to the line end. A block's lines follow each other; blocks
// are numbered upwards from 0, and the header line stands once, first.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace hm::records {

// The header line as it stands in the file, 65 bytes.
inline constexpr std::string_view kRecordHeaderLine =
    "Block\tB\tBx\tBy\tBz\tUnits\tTemperature\tTimestamp\tSerial No.\tComment\r\n";
static_assert(kRecordHeaderLine.size() == 65);

inline constexpr std::string_view kRecordLineEnd = "\r\n";

// Readers take files up to this size, and Record grows a file no further: every
// position in a recording file fits the signed 32-bit "File offset".
inline constexpr int64_t kMaxRecordingFileBytes = INT32_MAX;

// The longest line Record writes and the replay reads, line end excluded.
inline constexpr size_t kMaxRecordLineBytes = 65536;

// The most lines the replay takes as one block.
inline constexpr size_t kMaxReplayBlockLines = 65536;

// "Block" value that asks RecordFind for the last line instead of a block.
inline constexpr uint32_t kRecordFindLastLine = 0xFFFFFFFFu;

// The largest block number Record writes. 4294967295 is kRecordFindLastLine, so a
// block of that number could never be searched for; it is also what a line's
// number reads as when it has more digits than 32 bits hold.
inline constexpr uint32_t kLargestBlockNumber = kRecordFindLastLine - 1;

// Whether `nextBlock` (RecordFind's number for the next block) can still be
// recorded: false once the file's last block is kLargestBlockNumber or above,
// where a further block would repeat a number or could not be found.
inline constexpr bool BlockNumberLeft(uint32_t nextBlock) { return nextBlock <= kLargestBlockNumber; }

// A text field as Record writes it: CR and LF become blanks, and so does TAB
// unless `keepTabs` (the comment, which runs to the line end, may hold TABs).
// A line is therefore always one line of ten fields.
std::string RecordTextField(std::string_view text, bool keepTabs);
// Whether RecordTextField would change the text.
bool NeedsRecordTextFieldChange(std::string_view text, bool keepTabs);

}  // namespace hm::records
