#include "records/RecordFind.h"

#include <string>

#include "platform/system/Files.h"
#include "platform/system/RegularFile.h"
#include "records/BlockSearch.h"
#include "records/LineNumbers.h"
#include "records/LinesForward.h"
#include "records/RecordOrder.h"

namespace hm::records {

namespace {

constexpr std::string_view kOpenSource = "Open/Create/Replace File in RecordFind";
constexpr std::string_view kReadSource = "Read File+ (string) in RecordFind";
constexpr std::string_view kCloseSource = "Close File+ in RecordFind";

sys::ErrorRecord TooLarge() {
    return sys::ErrorRecord{true, sys::kFileOutOfMemory, std::string(kOpenSource) + ": file larger than 2 GB"};
}

sys::ErrorRecord NoBlockAtTheEnd() {
    return sys::ErrorRecord{true, sys::kFileOutOfMemory,
                            std::string(kReadSource) + ": more than " + std::to_string(kMaxBytesAfterLastBlock) +
                                " bytes of lines without a block at the end of the file"};
}

// The last block: the number of the last line that Record wrote at least up to the
// TAB after its number, going back from the end of the file, so that lines after
// it (an empty line, a line without a number, a line cut off within its number)
// do not hide it. Those lines may fill kMaxBytesAfterLastBlock; a longer run is an
// error (code 2), as is a line longer than kMaxRecordLineBytes on the way: no file
// Record writes holds either.
void LastLine(const sys::RegularFile& file, RecordFindResult& r) {
    r.offset = static_cast<int32_t>(file.size());
    LinesBackward lines(file, file.size(), kReadSource);
    BackwardLine line;
    while (lines.previous(line)) {
        if (line.recordLine) {
            LineNumber number;
            r.error = LeadingNumberAt(file, line.start, number, kReadSource);
            r.lastBlock = number.number;
            r.nextBlock = number.number == UINT32_MAX ? UINT32_MAX : number.number + 1;
            return;
        }
        if (file.size() - line.start > kMaxBytesAfterLastBlock) {
            r.error = NoBlockAtTheEnd();
            return;
        }
    }
    // No block at all: nothing recorded yet (empty, or the header line alone).
    r.error = lines.error();
}

// The search line by line from the first sample line: for a file whose numbers
// do not rise, where the bisection cannot be trusted. On the way it notes the
// first record line with a number above the block, the later line.
void SearchLineByLine(const sys::RegularFile& file, int64_t firstLine, uint32_t block,
                      const KeepSearching& keepSearching, RecordFindResult& r) {
    LinesForward lines(file, firstLine, kReadSource, keepSearching);
    LineHead line;
    while (lines.next(line)) {
        if (line.numbered && line.number == block) {
            r.offset = static_cast<int32_t>(line.start);
            r.lastBlock = line.number;
            r.blockFound = true;
            r.laterOffset = -1;
            r.laterBlock = 0;
            return;
        }
        if (line.record && line.number > block && r.laterOffset < 0) {
            r.laterOffset = static_cast<int32_t>(line.start);
            r.laterBlock = line.number;
        }
        r.lastBlock = line.number;
    }
    if (lines.stopped()) {
        r.error = SearchStopped(kReadSource);
        r.lastBlock = 0;
        return;
    }
    r.error = lines.error();
    // The file size at the end of the file, else the line whose read failed.
    r.offset = static_cast<int32_t>(r.error.status ? lines.point().line.start : file.size());
}

// The bisection's answer in a file whose numbers rise, where a stray line cut off
// within its number may carry the block before the line it found.
void TakeBisection(const BlockSearchResult& found, const RecordOrder& order, uint32_t block, RecordFindResult& r) {
    r.offset = static_cast<int32_t>(found.offset);
    r.lastBlock = found.lastBlock;
    r.blockFound = found.outcome == BlockSearchOutcome::kFound;
    r.laterOffset = static_cast<int32_t>(found.laterOffset);
    r.laterBlock = found.laterBlock;
    for (const StrayLine& stray : order.strays) {
        if (stray.number == block && stray.start < found.offset) {
            r.offset = static_cast<int32_t>(stray.start);
            r.lastBlock = block;
            r.blockFound = true;
            r.laterOffset = -1;
            r.laterBlock = 0;
            return;
        }
    }
}

// The file is learnt first (once: `order` keeps it), then where its numbers rise
// bisected, else, and where the bisection is unsure, searched line by line.
void FindBlock(const sys::RegularFile& file, uint32_t block, const KeepSearching& keepSearching, RecordOrder& order,
               RecordFindResult& r) {
    r.error = LearnRecordOrder(file, order, kReadSource, keepSearching);
    if (r.error.status || order.firstLine < 0) return;  // a file of fewer than two lines: 0 and 0
    if (order.rises) {
        const BlockSearchResult found = BisectForBlock(file, block, order.firstLine, kReadSource);
        if (found.outcome != BlockSearchOutcome::kUnsure) {
            TakeBisection(found, order, block, r);
            return;
        }
    }
    SearchLineByLine(file, order.firstLine, block, keepSearching, r);
}

}  // namespace

RecordFindResult RecordFind(const sys::ErrorRecord& errorIn, uint32_t block, const std::filesystem::path& pathIn,
                            const KeepSearching& keepSearching, RecordOrder* order) {
    RecordFindResult r;
    r.pathOut = pathIn;
    if (errorIn.status) {
        r.error = errorIn;
        return r;
    }
    sys::RegularFile file = sys::RegularFile::Open(pathIn, sys::FileAccess::Read, kOpenSource, r.error);
    if (r.error.status) return r;
    if (file.size() > kMaxRecordingFileBytes) {
        r.error = TooLarge();
    } else if (block == kRecordFindLastLine) {
        LastLine(file, r);
    } else {
        RecordOrder once;
        FindBlock(file, block, keepSearching, order ? *order : once, r);
    }
    const sys::ErrorRecord closeError = file.close(kCloseSource);
    if (!r.error.status) r.error = closeError;
    if (r.error.status && block == kRecordFindLastLine) r = RecordFindResult{r.error, 0, 0, pathIn, 0};
    if (r.error.status) {
        r.blockFound = false;
        r.laterOffset = -1;
        r.laterBlock = 0;
    }
    return r;
}

}  // namespace hm::records
