#include "records/LineNumbers.h"

#include <algorithm>
#include <string>

#include "platform/system/Files.h"
#include "platform/system/TextLineReader.h"
#include "records/RecordingFile.h"

namespace hm::records {

bool LineCarriesBlock(std::string_view line, uint32_t block) {
    return !line.empty() && IsDigit(line.front()) && sys::LeadingNumber(line) == block;
}

sys::ErrorRecord LeadingNumberAt(const sys::RegularFile& file, int64_t position, LineNumber& out,
                                 std::string_view source) {
    out = {};
    // A block number has a few digits: the first read is small, later ones (a
    // long run of zeros) larger. Once the value has reached its largest, the
    // digits after it change nothing.
    char piece[4096];
    size_t length = 32;
    for (int64_t at = position; at < file.size() && out.number != UINT32_MAX; length = sizeof piece) {
        size_t got = 0;
        const size_t want = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(length), file.size() - at));
        const sys::ErrorRecord e = file.readAt(at, piece, want, got, source);
        if (e.status) return e;
        if (got == 0) return {};  // the file shrank
        for (size_t i = 0; i < got; ++i) {
            if (!IsDigit(piece[i])) return {};
            out.startsWithDigit = true;
            out.number = sys::AppendDigit(out.number, piece[i]);
        }
        at += static_cast<int64_t>(got);
    }
    return {};
}

LinesBackward::LinesBackward(const sys::RegularFile& file, int64_t end, std::string_view source)
    : file_(file), source_(source), next_(std::clamp<int64_t>(end, 0, file.size())) {}

bool LinesBackward::load(int64_t at) {
    if (at >= chunkStart_ && at < chunkStart_ + static_cast<int64_t>(chunkLength_)) return true;
    const int64_t begin = std::max<int64_t>(0, at + 1 - static_cast<int64_t>(sizeof chunk_));
    const auto want = static_cast<size_t>(at + 1 - begin);
    size_t got = 0;
    error_ = file_.readAt(begin, chunk_, want, got, source_);
    if (!error_.status && got != want) {
        error_ = sys::ErrorRecord{true, sys::kFileOtherFailure,
                                  std::string(source_) + ": the file changed while it was read"};
    }
    chunkStart_ = begin;
    chunkLength_ = error_.status ? 0 : got;
    return !error_.status;
}

bool LinesBackward::previous(BackwardLine& line) {
    if (error_.status || next_ <= 0) return false;
    // The line end before the line given last: LF, CR LF or a lone CR. Only the
    // last line of the file may have none.
    int64_t textEnd = next_;
    if (!load(textEnd - 1)) return false;
    const char end = byteAt(textEnd - 1);
    if (end == '\n') {
        --textEnd;
        if (textEnd > 0 && !load(textEnd - 1)) return false;
        if (textEnd > 0 && byteAt(textEnd - 1) == '\r') --textEnd;
    } else if (end == '\r') {
        --textEnd;
    } else if (next_ != file_.size()) {
        return false;  // not a line start
    }

    // Back over its text to the line end before it, a piece at a time, noting the
    // first byte that is no digit (the one after the block number).
    int64_t start = textEnd;
    char first = 0;
    char firstNonDigit = 0;
    for (bool ended = false; start > 0 && !ended;) {
        if (!load(start - 1)) return false;
        const char* at = chunk_ + (start - chunkStart_);
        for (; at > chunk_; --at) {
            const char c = at[-1];
            if (IsLineEnd(c)) {
                ended = true;
                break;
            }
            first = c;
            if (!IsDigit(c)) firstNonDigit = c;
        }
        start = chunkStart_ + (at - chunk_);
        if (textEnd - start > static_cast<int64_t>(kMaxRecordLineBytes)) {
            error_ = sys::ErrorRecord{
                true, sys::kFileOutOfMemory,
                std::string(source_) + ": line longer than " + std::to_string(kMaxRecordLineBytes) + " bytes"};
            return false;
        }
    }
    line.start = start;
    line.length = static_cast<size_t>(textEnd - start);
    line.startsWithDigit = line.length > 0 && IsDigit(first);
    line.recordLine = line.startsWithDigit && firstNonDigit == '\t';
    next_ = start;
    return true;
}

}  // namespace hm::records
