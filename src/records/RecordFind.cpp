#include "records/RecordFind.h"

#include <string>

#include "platform/system/Files.h"
#include "platform/system/RegularFile.h"
#include "platform/system/TextLineReader.h"
#include "records/BlockSearch.h"
#include "records/LineNumbers.h"

namespace hm::records {

namespace {

constexpr std::string_view kOpenSource = "Open/Create/Replace File in RecordFind";
constexpr std::string_view kReadSource = "Read File+ (string) in RecordFind";
constexpr std::string_view kCloseSource = "Close File+ in RecordFind";

bool IsEndOfFile(const sys::ErrorRecord& e) { return e.status && e.code == sys::kFileEndOfFile; }

sys::ErrorRecord TooLarge() {
    return sys::ErrorRecord{true, sys::kFileOutOfMemory, std::string(kOpenSource) + ": file larger than 2 GB"};
}

// The lines after the last block that the last-line scan passes over at most:
// no file Record writes ends in more than a line cut off.
constexpr int64_t kMaxBytesAfterLastBlock = 65536;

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

// What the search reads between two calls of KeepSearching.
constexpr int64_t kBytesBetweenChecks = 1 << 20;

sys::ErrorRecord Stopped() {
    return sys::ErrorRecord{true, sys::kFileOtherFailure, std::string(kReadSource) + ": stopped"};
}

// The line-by-line search from the line that starts at `start` (the reader is
// past it, which gave `number` and `numbered`): for a file whose numbers do not
// rise, where the bisection cannot be trusted.
void WalkFrom(sys::TextLineReader& reader, int64_t start, uint32_t number, bool numbered, uint32_t block,
              const KeepSearching& keepSearching, RecordFindResult& r) {
    for (int64_t check = start + kBytesBetweenChecks;;) {
        if (numbered && number == block) {
            r.offset = static_cast<int32_t>(start);
            r.lastBlock = number;
            return;
        }
        r.lastBlock = number;
        start = reader.position();
        if (keepSearching && start >= check) {
            if (!keepSearching()) {
                r = RecordFindResult{Stopped(), 0, 0, r.pathOut, 0};
                return;
            }
            check = start + kBytesBetweenChecks;
        }
        const sys::ErrorRecord e = reader.skipLine(number, &numbered);
        if (e.status) {
            r.offset = static_cast<int32_t>(start);  // the file size at the end of the file
            if (!IsEndOfFile(e)) r.error = e;
            return;
        }
    }
}

// The header line is passed over; the first sample line is read here, so that a
// file of fewer than two lines and a block in the first line cost no more. Then
// the bisection, and where it is unsure the walk on from the first sample line.
void FindBlock(const sys::RegularFile& file, uint32_t block, const KeepSearching& keepSearching, RecordFindResult& r) {
    sys::TextLineReader reader(file, 0, kReadSource);
    uint32_t number = 0;
    sys::ErrorRecord e = reader.skipLine(number);  // the header line
    if (IsEndOfFile(e)) return;                    // no line at all
    if (e.status) {
        r.error = e;
        return;
    }
    const int64_t start = reader.position();
    bool numbered = false;
    e = reader.skipLine(number, &numbered);  // the first sample line
    if (IsEndOfFile(e)) return;              // the header alone
    if (e.status) {
        r.error = e;
        r.offset = static_cast<int32_t>(start);
        return;
    }
    if (!(numbered && number == block)) {
        const BlockSearchResult found = BisectForBlock(file, block, start, kReadSource);
        if (found.outcome != BlockSearchOutcome::kUnsure) {
            r.offset = static_cast<int32_t>(found.offset);
            r.lastBlock = found.lastBlock;
            return;
        }
    }
    WalkFrom(reader, start, number, numbered, block, keepSearching, r);
}

}  // namespace

RecordFindResult RecordFind(const sys::ErrorRecord& errorIn, uint32_t block, const std::filesystem::path& pathIn,
                            const KeepSearching& keepSearching) {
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
        FindBlock(file, block, keepSearching, r);
    }
    const sys::ErrorRecord closeError = file.close(kCloseSource);
    if (!r.error.status) r.error = closeError;
    if (r.error.status && block == kRecordFindLastLine) r = RecordFindResult{r.error, 0, 0, pathIn, 0};
    return r;
}

}  // namespace hm::records
