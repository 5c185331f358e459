#pragma once
// Where a block starts in a recording file, found by bisection over byte offsets:
// a file Record writes numbers its blocks upwards, so a look at a few lines spread
// over the file (seek, go to the next line start, read its number) narrows the
// place down to a few kilobytes, which are then read line by line. What it reads
// also tells whether the numbers do rise; where they do not, it leaves the answer
// to the search from the start of the file (RecordFind).
#include <cstdint>
#include <string_view>

#include "platform/system/RegularFile.h"

namespace hm::records {

// The bisection stops when the stretch left is this short and reads it.
inline constexpr int64_t kBisectWindowBytes = 4096;

enum class BlockSearchOutcome {
    kFound,   // offset: where the first line that carries the block starts
    kAbsent,  // no line carries the block: offset is the file size
    kUnsure,  // the numbers do not rise, a line is too long or a read failed
};

struct BlockSearchResult {
    BlockSearchOutcome outcome = BlockSearchOutcome::kUnsure;
    int64_t offset = 0;
    uint32_t lastBlock = 0;  // found: the block; absent: the number of the file's last line
    // Absent: where the first line with a larger number followed by a TAB starts
    // (the block recorded next after it), -1 when there is none; and its number.
    int64_t laterOffset = -1;
    uint32_t laterBlock = 0;
};

// Searches `file` for the first line from `firstLine` on (the line after the
// header) that carries `block` (LineNumbers.h), as a search line by line from
// there would find it in a file whose numbered lines never fall. Only lines whose
// number is followed by a TAB (written whole) guide the bisection; a line cut off
// within its number is taken only where it carries the block. kUnsure where what
// was read shows numbers that fall (two lines out of order, the first number above
// the last), where more than twice kMaxRecordLineBytes lie between a position and
// the next numbered line, or on any read error. `window` is kBisectWindowBytes
// outside the tests.
BlockSearchResult BisectForBlock(const sys::RegularFile& file, uint32_t block, int64_t firstLine,
                                 std::string_view source, int64_t window = kBisectWindowBytes);

}  // namespace hm::records
