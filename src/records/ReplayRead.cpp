#include "records/ReplayRead.h"

#include <utility>

#include "platform/system/Files.h"
#include "platform/system/RegularFile.h"
#include "platform/system/TextLineReader.h"
#include "records/LineNumbers.h"
#include "records/RecordParse.h"
#include "records/RecordingFile.h"

namespace hm::records {

namespace {
constexpr std::string_view kOpenSource = "Open/Create/Replace File in ReplayStep";
constexpr std::string_view kReadSource = "Read Text in ReplayStep";
constexpr std::string_view kCloseSource = "Close File+ in ReplayStep";

// Whether the line that starts at `position` carries `block`, reading only its
// number (given in `number`): a line too long to read whole may still be the
// next block's first line.
bool LongLineCarriesBlock(const sys::RegularFile& file, int64_t position, uint32_t block, uint32_t& number) {
    LineNumber line;
    const sys::ErrorRecord e = LeadingNumberAt(file, position, line, kReadSource);
    number = line.number;
    return e.status || (line.startsWithDigit && line.number == block);
}

// Where the line before the line that starts at `position` starts: 0 when it is
// the first line of the file; -1 when `position` follows no line end, when that
// line is longer than kMaxRecordLineBytes or a read fails.
int64_t PreviousLineStart(const sys::RegularFile& file, int64_t position) {
    if (position >= file.size()) return -1;
    LinesBackward lines(file, position, kReadSource);
    BackwardLine line;
    return lines.previous(line) ? line.start : -1;
}

// The block emptied for the next read; the arrays keep their memory.
void Empty(ReplayBlock& out) {
    out.b.clear();
    out.bx.clear();
    out.by.clear();
    out.bz.clear();
    out.timestamps.clear();
    out.questionable = false;
    out.error = {};
    out.position = -1;
    out.followingNumber = 0;
}

void Append(ReplayBlock& out, const RecordParseResult& r) {
    out.b.push_back(r.b);
    out.bx.push_back(r.bx);
    out.by.push_back(r.by);
    out.bz.push_back(r.bz);
    out.timestamps.push_back(r.timestamp);
    out.questionable = out.questionable || r.unitsQuestionable;
}
}  // namespace

ReplayFindResult ReplayFindBlock(int32_t fileOffset, uint32_t block, const std::filesystem::path& recordFile,
                                 const KeepSearching& keepSearching, RecordOrder* order) {
    ReplayFindResult out;
    out.block = block;
    if (fileOffset >= 0) {
        out.position = fileOffset;
        out.path = recordFile;
        return out;
    }
    RecordFindResult found = RecordFind({}, block, recordFile, keepSearching, order);
    out.position = found.offset;
    out.path = std::move(found.pathOut);
    if (found.error.status || found.blockFound) {
        out.error = std::move(found.error);
    } else if (found.laterOffset >= 0) {
        out.position = found.laterOffset;
        out.block = found.laterBlock;
    } else {
        out.noneFromBlock = found.offset > 0;  // not a file of fewer than two lines
    }
    return out;
}

bool KeptPositionStale(const std::filesystem::path& path, int32_t position, uint32_t block) {
    sys::ErrorRecord error;
    sys::RegularFile file = sys::RegularFile::Open(path, sys::FileAccess::Read, kOpenSource, error);
    if (error.status) return false;
    // The first line is the header's; a block starts at a later line.
    bool starts = position > 0 && position < file.size() && file.size() <= kMaxRecordingFileBytes;
    LineNumber here;
    starts = starts && !LeadingNumberAt(file, position, here, kReadSource).status && here.startsWithDigit &&
             here.number == block;
    if (starts) {
        const int64_t previous = PreviousLineStart(file, position);
        LineNumber before;
        starts = previous == 0 || (previous > 0 && !LeadingNumberAt(file, previous, before, kReadSource).status &&
                                   !(before.startsWithDigit && before.number == block));
    }
    (void)file.close(kCloseSource);
    return !starts;
}

ReplayClearErrorsResult ReplayClearErrors(const sys::ErrorRecord& readError, int32_t positionBeforeRead) {
    if (readError.status && readError.code == sys::kFileEndOfFile) return ReplayClearErrorsResult{{}, -1};
    return ReplayClearErrorsResult{readError, positionBeforeRead};
}

void ReplayStep(const sys::ErrorRecord& errorIn, const std::filesystem::path& path, int32_t position, uint32_t block,
                std::span<const std::string> units, std::span<const double> divisors, std::string_view serial,
                std::string_view unit, ReplayBlock& out) {
    Empty(out);

    // Open, position and read the block's first line.
    sys::ErrorRecord error = errorIn;
    sys::RegularFile file;
    if (!error.status) file = sys::RegularFile::Open(path, sys::FileAccess::Read, kOpenSource, error);
    if (!error.status && file.size() > kMaxRecordingFileBytes) {
        error = sys::ErrorRecord{true, sys::kFileOutOfMemory, std::string(kOpenSource) + ": file larger than 2 GB"};
    }
    if (!error.status && position < 0) error = sys::ErrorRecord{true, sys::kFileInvalidName, std::string(kReadSource)};
    sys::TextLineReader reader(file, position, kReadSource);
    std::string previous;
    std::string current;
    if (!error.status) error = reader.readLine(previous, kMaxRecordLineBytes);

    // Each turn reads the next line, then parses the one before it.
    for (;;) {
        sys::ErrorRecord readError = error;
        int32_t before = -1;
        current.clear();
        uint32_t longLineNumber = 0;
        bool longLine = false;
        if (!error.status) {
            before = static_cast<int32_t>(reader.position());
            readError = reader.readLine(current, kMaxRecordLineBytes);
            // Only the number of the line after the block is needed: one too long
            // to read whole ends the block like any other line of another block.
            if (readError.status && readError.code == sys::kFileOutOfMemory &&
                !LongLineCarriesBlock(file, before, block, longLineNumber)) {
                readError = {};
                current.clear();
                longLine = true;
            }
        }
        bool stop = readError.status || !LineCarriesBlock(current, block);
        ReplayClearErrorsResult cleared = ReplayClearErrors(readError, before);
        Append(out, RecordParse(previous, units, divisors, serial, unit));
        if (!stop && out.b.size() >= kMaxReplayBlockLines) {
            cleared.error = sys::ErrorRecord{
                true, sys::kFileOutOfMemory,
                std::string(kReadSource) + ": block longer than " + std::to_string(kMaxReplayBlockLines) + " lines"};
            stop = true;
        }
        out.error = std::move(cleared.error);
        out.position = out.error.status ? -1 : cleared.position;
        if (stop && out.position >= 0) out.followingNumber = longLine ? longLineNumber : sys::LeadingNumber(current);
        std::swap(previous, current);
        if (stop) break;
    }
    (void)file.close(kCloseSource);  // a failure to close loses nothing that was read
}

ReplayBlock ReplayStep(const sys::ErrorRecord& errorIn, const std::filesystem::path& path, int32_t position,
                       uint32_t block, std::span<const std::string> units, std::span<const double> divisors,
                       std::string_view serial, std::string_view unit) {
    ReplayBlock out;
    ReplayStep(errorIn, path, position, block, units, divisors, serial, unit, out);
    return out;
}

}  // namespace hm::records
