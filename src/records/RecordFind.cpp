#include "records/RecordFind.h"

#include <algorithm>
#include <string>

#include "platform/system/Files.h"
#include "platform/system/RegularFile.h"
#include "platform/system/TextLineReader.h"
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

// Where the last line that starts with a digit starts, going back from the end of
// the file: a digit right after a CR or LF, or at the start of the file. Lines
// without a number after it (an empty line, a stray short line, a line cut off)
// are passed over. `found` tells whether there is such a line. A line longer than
// kMaxRecordLineBytes met on the way is an error (code 2): no line Record writes
// is that long.
sys::ErrorRecord LastNumberedLineStart(const sys::RegularFile& file, int64_t& start, bool& found) {
    start = 0;
    found = false;
    char chunk[4096];
    int64_t end = file.size();
    size_t run = 0;     // bytes of the line being passed over, read so far
    char runFirst = 0;  // its first byte as far as read
    while (end > 0) {
        const int64_t begin = std::max<int64_t>(0, end - static_cast<int64_t>(sizeof chunk));
        size_t got = 0;
        const sys::ErrorRecord e = file.readAt(begin, chunk, static_cast<size_t>(end - begin), got, kReadSource);
        if (e.status) return e;
        if (got != static_cast<size_t>(end - begin)) {
            // The file shrank under us: read what is left as if it ended there.
            end = begin + static_cast<int64_t>(got);
            run = 0;
            if (got == 0) return {};
            continue;
        }
        for (int64_t i = end - 1; i >= begin; --i) {
            const char c = chunk[i - begin];
            if (IsLineEnd(c)) {
                if (run > 0 && IsDigit(runFirst)) {
                    start = i + 1;
                    found = true;
                    return {};
                }
                run = 0;
            } else if (++run > kMaxRecordLineBytes) {
                return sys::ErrorRecord{
                    true, sys::kFileOutOfMemory,
                    std::string(kReadSource) + ": line longer than " + std::to_string(kMaxRecordLineBytes) + " bytes"};
            } else {
                runFirst = c;
            }
        }
        end = begin;
    }
    found = run > 0 && IsDigit(runFirst);  // the first line of the file
    return {};
}

void LastLine(const sys::RegularFile& file, RecordFindResult& r) {
    int64_t start = 0;
    bool found = false;
    r.error = LastNumberedLineStart(file, start, found);
    if (r.error.status) return;
    LineNumber line;
    if (found) {
        r.error = LeadingNumberAt(file, start, line, kReadSource);
        if (r.error.status) return;
    }
    r.lastBlock = line.number;
    r.offset = static_cast<int32_t>(file.size());
    // No numbered line at all: nothing recorded yet (empty, or the header line alone).
    r.nextBlock = !line.startsWithDigit ? 0 : line.number == UINT32_MAX ? UINT32_MAX : line.number + 1;
}

void FindBlock(const sys::RegularFile& file, uint32_t block, RecordFindResult& r) {
    sys::TextLineReader reader(file, 0, kReadSource);
    uint32_t number = 0;
    sys::ErrorRecord e = reader.skipLine(number);  // the header line
    if (IsEndOfFile(e)) return;                    // no line at all
    if (e.status) {
        r.error = e;
        return;
    }
    int64_t start = reader.position();
    bool numbered = false;
    e = reader.skipLine(number, &numbered);  // the first sample line
    if (IsEndOfFile(e)) return;              // the header alone
    if (e.status) {
        r.error = e;
        r.offset = static_cast<int32_t>(start);
        return;
    }
    for (;;) {
        if (numbered && number == block) {
            r.offset = static_cast<int32_t>(start);
            r.lastBlock = number;
            return;
        }
        r.lastBlock = number;
        start = reader.position();
        e = reader.skipLine(number, &numbered);
        if (e.status) {
            r.offset = static_cast<int32_t>(start);  // the file size at the end of the file
            if (!IsEndOfFile(e)) r.error = e;
            return;
        }
    }
}

}  // namespace

RecordFindResult RecordFind(const sys::ErrorRecord& errorIn, uint32_t block, const std::filesystem::path& pathIn) {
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
        FindBlock(file, block, r);
    }
    const sys::ErrorRecord closeError = file.close(kCloseSource);
    if (!r.error.status) r.error = closeError;
    if (r.error.status && block == kRecordFindLastLine) r = RecordFindResult{r.error, 0, 0, pathIn, 0};
    return r;
}

}  // namespace hm::records
