#pragma once
// The lines of a recording file read forwards from a byte position, keeping of
// each only where it starts and the block number it starts with: a line of any
// length costs one pass over its bytes and no memory. Every MiB read, whether
// lines end in it or not, the caller is asked whether to go on, so that a long
// read (a header line of a gigabyte) answers the user all the way. Where the
// reading stands is a plain value that a later reader can take up again.
#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/system/ErrorRecord.h"
#include "platform/system/RegularFile.h"

namespace hm::records {

// Asked between reads of the file: it may let the platform handle its window
// messages; false ends the reading.
using KeepSearching = std::function<bool()>;

// What the reading reads between two calls of KeepSearching.
inline constexpr int64_t kBytesBetweenChecks = 1 << 20;

// A line's start and its block number (LineNumbers.h).
struct LineHead {
    int64_t start = 0;
    uint32_t number = 0;    // its digits' value, 4294967295 when larger; 0 without digits
    bool numbered = false;  // it starts with a digit
    bool record = false;    // its digits are followed by a TAB: Record wrote its number whole
};

// Where a forward reading stands: at `at`, within the line `line` begun there
// (its head as far as read), or at the start of a line.
struct ForwardPoint {
    int64_t at = 0;
    LineHead line;
    bool inDigits = true;   // still reading the line's leading digits
    bool afterCR = false;   // the last line ended in a CR: an LF right after it belongs to it
    int64_t nextCheck = 0;  // where KeepSearching is asked next (0: one check interval after `at`)
};

class LinesForward {
  public:
    // From the line start `from`; or from where another reading stood.
    LinesForward(const sys::RegularFile& file, int64_t from, std::string_view source,
                 const KeepSearching& keepSearching);
    LinesForward(const sys::RegularFile& file, const ForwardPoint& from, std::string_view source,
                 const KeepSearching& keepSearching);

    // The next line (a last line without a line end is one). False at the end of
    // the file, when KeepSearching said stop (stopped()) and on a read error
    // (error()); the point then stands where the reading stopped.
    bool next(LineHead& line);

    const ForwardPoint& point() const { return point_; }
    bool stopped() const { return stopped_; }
    const sys::ErrorRecord& error() const { return error_; }

  private:
    // Makes the byte at point_.at readable, asking whether to go on at each
    // check point; false at the end of the file, on a stop or an error.
    bool load();

    const sys::RegularFile& file_;
    std::string_view source_;
    const KeepSearching& keepSearching_;
    ForwardPoint point_;
    bool stopped_ = false;
    sys::ErrorRecord error_;
    int64_t bufferStart_ = 0;
    int64_t bufferLength_ = 0;
    char buffer_[65536];
};

}  // namespace hm::records
