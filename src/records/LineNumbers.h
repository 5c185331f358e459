#pragma once
// The block number of a line of a recording file, read at a byte position with
// only the bytes it needs: the decimal digits a line starts with. And the lines of
// a file read backwards, for the searches that start at its end or at a line.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/system/ErrorRecord.h"
#include "platform/system/RegularFile.h"

namespace hm::records {

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }
inline bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// A line that carries block `block`: it starts with digits whose value is `block`.
// A line without a number (the header line, an empty line) carries no block.
bool LineCarriesBlock(std::string_view line, uint32_t block);

struct LineNumber {
    bool startsWithDigit = false;
    uint32_t number = 0;  // the digits' value, 4294967295 when larger; 0 without digits
};

// The digits at `position` of `file` and nothing after them, read in small pieces
// (a line of any length costs only its digits). At or past the end of the file:
// no digit. A read error is returned with `source`.
sys::ErrorRecord LeadingNumberAt(const sys::RegularFile& file, int64_t position, LineNumber& out,
                                 std::string_view source);

// One line met going backwards.
struct BackwardLine {
    int64_t start = 0;
    size_t length = 0;  // of its text, the line end excluded
    bool startsWithDigit = false;
    // Its digits are followed by a TAB: the start of a line Record wrote, whose
    // block number is whole (a line cut off within its number has no TAB yet).
    bool recordLine = false;
};

// The lines of a file read backwards from `end`, the end of the file or the start
// of a line, in pieces of 4 KiB: a long run of short lines costs one read per
// piece. Lines end as the forward readers see them (CR LF, a lone CR or a lone
// LF); the last line of the file may lack its line end.
class LinesBackward {
  public:
    LinesBackward(const sys::RegularFile& file, int64_t end, std::string_view source);

    // The line before the one given last (before `end` at first). False at the
    // start of the file, and where the scan cannot go on, which error() tells: a
    // line longer than kMaxRecordLineBytes (code 2), a read error, a file that
    // shrank (code 6); `end` inside the file without a line end before it (no
    // line start) is no error.
    bool previous(BackwardLine& line);
    const sys::ErrorRecord& error() const { return error_; }

  private:
    // Makes the byte at `at` (below the current end) readable; false on an error.
    bool load(int64_t at);
    char byteAt(int64_t at) const { return chunk_[static_cast<size_t>(at - chunkStart_)]; }

    const sys::RegularFile& file_;
    std::string_view source_;
    int64_t next_;  // where the line given last starts
    sys::ErrorRecord error_;
    int64_t chunkStart_ = 0;
    size_t chunkLength_ = 0;
    char chunk_[4096];
};

}  // namespace hm::records
