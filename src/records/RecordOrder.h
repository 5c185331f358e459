#pragma once
// What the search for a block learns about a recording file once, reading it
// whole: where its first sample line starts (the header line may be of any
// length) and whether its block numbers rise, so that the bisection finds what a
// search line by line from the start finds. Kept with the file's identity: a file
// replaced, written or cut since is learnt again. A reading the user interrupts
// is taken up again where it stopped, by the next search of the same file.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/system/ErrorRecord.h"
#include "platform/system/RegularFile.h"
#include "records/LinesForward.h"

namespace hm::records {

// A line cut off within its number (no TAB after its digits: a recording that
// stopped there) whose number lies outside the numbers of the lines around it.
struct StrayLine {
    int64_t start = 0;
    uint32_t number = 0;
};

// At most this many stray lines are kept; a file with more is taken for one
// whose numbers fall.
inline constexpr size_t kMaxStrayLines = 16;

struct RecordOrder {
    sys::FileIdentity file;  // the file this was learnt of
    bool learnt = false;     // the file was read to its end
    // Where the first line after the header starts; -1 when the file holds fewer
    // than two lines.
    int64_t firstLine = -1;
    // The numbers of the lines Record wrote whole (a number followed by a TAB)
    // never fall, and the lines cut off within their number lie between the
    // numbers of those around them, except the strays.
    bool rises = true;
    std::vector<StrayLine> strays;

    // How far the reading has come, where it was interrupted.
    ForwardPoint point;
    bool pastHeader = false;
    bool anyRecord = false;
    uint32_t lastRecord = 0;
    std::vector<StrayLine> cutSinceRecord;  // cut lines after the last record line
};

// Reads `file` on from where `order` stands (from its start when `order` was
// learnt of another file or not at all) up to its end, or until `keepSearching`
// says stop: then `order` keeps where it stands and the error is code 6,
// "<source>: stopped". A read error is returned with `source`. A file found
// falling is not read further.
sys::ErrorRecord LearnRecordOrder(const sys::RegularFile& file, RecordOrder& order, std::string_view source,
                                  const KeepSearching& keepSearching);

// The error LearnRecordOrder and the search line by line give when told to stop.
sys::ErrorRecord SearchStopped(std::string_view source);

}  // namespace hm::records
