#include "records/RecordFind.h"

#include <algorithm>
#include <string>

#include "platform/system/Files.h"
#include "platform/system/RegularFile.h"
#include "platform/system/TextLineReader.h"

namespace hm::records {

namespace {

constexpr std::string_view kOpenSource = "Open/Create/Replace File in RecordFind";
constexpr std::string_view kReadSource = "Read File+ (string) in RecordFind";
constexpr std::string_view kCloseSource = "Close File+ in RecordFind";

bool IsEndOfFile(const sys::ErrorRecord& e) { return e.status && e.code == sys::kFileEndOfFile; }

sys::ErrorRecord TooLarge() {
    return sys::ErrorRecord{true, sys::kFileOutOfMemory, std::string(kOpenSource) + ": file larger than 2 GB"};
}

// Where the last line starts: after the first CR or LF met going back from
// size - 3, or 0 when there is none. `found` tells whether there was one.
sys::ErrorRecord LastLineStart(const sys::RegularFile& file, int64_t& start, bool& found) {
    start = 0;
    found = false;
    char chunk[4096];
    int64_t end = file.size() - 2;  // the scan's first byte is end - 1
    const int64_t limit = std::max<int64_t>(0, end - static_cast<int64_t>(kMaxRecordLineBytes));
    while (end > 0) {
        if (end <= limit) {
            return sys::ErrorRecord{
                true, sys::kFileOutOfMemory,
                std::string(kReadSource) + ": last line longer than " + std::to_string(kMaxRecordLineBytes) + " bytes"};
        }
        const int64_t begin = std::max<int64_t>(0, end - static_cast<int64_t>(sizeof chunk));
        size_t got = 0;
        const sys::ErrorRecord e = file.readAt(begin, chunk, static_cast<size_t>(end - begin), got, kReadSource);
        if (e.status) return e;
        if (got != static_cast<size_t>(end - begin)) {
            // The file shrank under us: read what is left as if it ended there.
            end = begin + static_cast<int64_t>(got);
            if (got == 0) return {};
            continue;
        }
        for (int64_t i = end - 1; i >= begin; --i) {
            const char c = chunk[i - begin];
            if (c == '\r' || c == '\n') {
                start = i + 1;
                found = true;
                return {};
            }
        }
        end = begin;
    }
    return {};
}

void LastLine(const sys::RegularFile& file, RecordFindResult& r) {
    int64_t start = 0;
    bool found = false;
    r.error = LastLineStart(file, start, found);
    if (r.error.status) return;
    sys::TextLineReader reader(file, start, kReadSource);
    uint32_t number = 0;
    bool startsWithDigit = false;
    const sys::ErrorRecord e = reader.skipLine(number, &startsWithDigit);
    if (e.status && !IsEndOfFile(e)) {  // the end of the file: an empty file
        r.error = e;
        return;
    }
    r.lastBlock = number;
    r.offset = static_cast<int32_t>(file.size());
    const bool noSampleLine = !found && !startsWithDigit;  // empty, or one line that is not a sample
    r.nextBlock = noSampleLine ? 0 : number == UINT32_MAX ? UINT32_MAX : number + 1;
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
    e = reader.skipLine(number);  // the first sample line
    if (IsEndOfFile(e)) return;   // the header alone
    if (e.status) {
        r.error = e;
        r.offset = static_cast<int32_t>(start);
        return;
    }
    for (;;) {
        if (number == block) {
            r.offset = static_cast<int32_t>(start);
            r.lastBlock = number;
            return;
        }
        r.lastBlock = number;
        start = reader.position();
        e = reader.skipLine(number);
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
