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

// A line as the search line by line reads it.
struct WalkLine {
    int64_t start = 0;
    uint32_t number = 0;
    bool numbered = false;  // it starts with a digit
    bool record = false;    // its digits are followed by a TAB
};

// The line-by-line search from `line` (the reader is past it): for a file whose
// numbers do not rise, where the bisection cannot be trusted. On the way it notes
// the first record line with a number above the block, the later line.
void WalkFrom(sys::TextLineReader& reader, WalkLine line, uint32_t block, const KeepSearching& keepSearching,
              RecordFindResult& r) {
    for (int64_t check = line.start + kBytesBetweenChecks;;) {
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
        line.start = reader.position();
        if (keepSearching && line.start >= check) {
            if (!keepSearching()) {
                r.error = Stopped();
                r.offset = 0;
                r.lastBlock = 0;
                r.laterOffset = -1;
                r.laterBlock = 0;
                return;
            }
            check = line.start + kBytesBetweenChecks;
        }
        const sys::ErrorRecord e = reader.skipLine(line.number, &line.numbered, &line.record);
        if (e.status) {
            r.offset = static_cast<int32_t>(line.start);  // the file size at the end of the file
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
    WalkLine first{reader.position()};
    e = reader.skipLine(first.number, &first.numbered, &first.record);  // the first sample line
    if (IsEndOfFile(e)) return;                                         // the header alone
    if (e.status) {
        r.error = e;
        r.offset = static_cast<int32_t>(first.start);
        return;
    }
    if (!(first.numbered && first.number == block)) {
        const BlockSearchResult found = BisectForBlock(file, block, first.start, kReadSource);
        if (found.outcome != BlockSearchOutcome::kUnsure) {
            r.offset = static_cast<int32_t>(found.offset);
            r.lastBlock = found.lastBlock;
            r.blockFound = found.outcome == BlockSearchOutcome::kFound;
            r.laterOffset = static_cast<int32_t>(found.laterOffset);
            r.laterBlock = found.laterBlock;
            return;
        }
    }
    WalkFrom(reader, first, block, keepSearching, r);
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
    if (r.error.status) {
        r.blockFound = false;
        r.laterOffset = -1;
        r.laterBlock = 0;
    }
    return r;
}

}  // namespace hm::records
