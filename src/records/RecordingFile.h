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

#include "platform/system/NumberTextG6.h"
#include "records/TimeStampText.h"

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

// The lines without a block after the last block that the searches pass over
// going back from the end of the file: no file Record writes ends in more than a
// line cut off. The last block of a file with more is not looked for (RecordFind's
// last-line mode refuses it, and the bisection leaves the search of a block in it
// to the search line by line), so a file is taken or refused alike for recording
// and for replay.
inline constexpr int64_t kMaxBytesAfterLastBlock = 65536;

// A line's fields other than the unit, the serial number and the comment at
// their longest: the block number, the four numbers, the temperature, the time
// stamp and the nine tabs.
inline constexpr size_t kMaxRecordLineFixedBytes = 10 + 4 * sys::kG6MaxChars + 5 + kTimeStampTextMaxChars + 9;
// Room a line keeps for the unit's name and for the serial number, each (a
// VISA resource name, which holds the serial number, is at most 256 bytes).
inline constexpr size_t kRecordNameRoomBytes = 256;
// The longest comment a record line carries with the largest numbers, the
// longest time stamp and a unit and serial number of up to kRecordNameRoomBytes:
// the settings file and the "Record comment" entry take no longer one.
inline constexpr size_t kMaxRecordCommentBytes =
    kMaxRecordLineBytes - kMaxRecordLineFixedBytes - 2 * kRecordNameRoomBytes;
static_assert(kMaxRecordCommentBytes == 64856);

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

// A text field as Record writes it: CR, LF and TAB become blanks. A line is
// therefore always one line of exactly ten fields, also with a comment that
// holds TABs (pasted into the entry or stored), so that a reader splitting at
// every TAB finds each field in its column. The replay still reads a comment
// with TABs from files written before, to the line end.
std::string RecordTextField(std::string_view text);
// Whether RecordTextField would change the text.
bool NeedsRecordTextFieldChange(std::string_view text);

}  // namespace hm::records
