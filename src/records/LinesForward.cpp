/*
 * Reads a file forwards in 64 KiB pieces and keeps each line's start and leading number in a
 * ForwardPoint, which the constructors take up and point() returns. next() drives load(), which
 * refills the buffer only when point_.at leaves it and asks KeepSearching once per
 * kBytesBetweenChecks of position.
 */
#include "records/LinesForward.h"

#include <algorithm>
#include <string>

#include "platform/system/Files.h"
#include "platform/system/TextLineReader.h"
#include "records/LineNumbers.h"

namespace hm::records {

LinesForward::LinesForward(const sys::RegularFile& file, int64_t from, std::string_view source,
                           const KeepSearching& keepSearching)
    : LinesForward(file, ForwardPoint{from, LineHead{from}}, source, keepSearching) {}

LinesForward::LinesForward(const sys::RegularFile& file, const ForwardPoint& from, std::string_view source,
                           const KeepSearching& keepSearching)
    : file_(file), source_(source), keepSearching_(keepSearching), point_(from) {
    // A nextCheck of 0 or below is placed one interval past at, so at 100 gives 1048676.
    if (point_.nextCheck <= 0) point_.nextCheck = point_.at + kBytesBetweenChecks;
}

bool LinesForward::load() {
    ForwardPoint& p = point_;
    if (p.at >= bufferStart_ && p.at < bufferStart_ + bufferLength_) return true;
    if (stopped_ || error_.status || p.at >= file_.size()) return false;
    // The check is made only on a refill and the next one is counted from the current position.
    if (keepSearching_ && p.at >= p.nextCheck) {
        if (!keepSearching_()) {
            stopped_ = true;
            return false;
        }
        p.nextCheck = p.at + kBytesBetweenChecks;
    }
    const auto want = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(sizeof buffer_), file_.size() - p.at));
    size_t got = 0;
    bufferLength_ = 0;
    error_ = file_.readAt(p.at, buffer_, want, got, source_);
    // No bytes read although the size says some remain means the file shrank.
    if (!error_.status && got == 0) {
        error_ = sys::ErrorRecord{true, sys::kFileOtherFailure,
                                  std::string(source_) + ": the file changed while it was read"};
    }
    if (error_.status) return false;
    bufferStart_ = p.at;
    bufferLength_ = static_cast<int64_t>(got);
    return true;
}

bool LinesForward::next(LineHead& line) {
    ForwardPoint& p = point_;
    for (;;) {
        if (!load()) {
            // When at equals the line's start there is no unfinished text, so no line is given;
            // otherwise the bytes since line.start form a last line without a line end.
            if (stopped_ || error_.status || p.at <= p.line.start) return false;
            // The last line, without its line end.
            line = p.line;
            p.line = LineHead{p.at};
            p.inDigits = true;
            return true;
        }
        int64_t i = p.at - bufferStart_;
        // A CR may end one piece and its LF begin the next, so the LF moves the line start past
        // itself and CR LF counts as one line end.
        if (p.afterCR) {
            p.afterCR = false;
            if (buffer_[i] == '\n') {
                p.line.start = ++p.at;
                continue;
            }
        }
        // inDigits carries the digit scan across pieces, and record needs at least one digit
        // before the TAB.
        for (; p.inDigits && i < bufferLength_; ++i) {
            const char c = buffer_[i];
            if (!IsDigit(c)) {
                p.inDigits = false;
                p.line.record = p.line.numbered && c == '\t';
                break;
            }
            p.line.numbered = true;
            p.line.number = sys::AppendDigit(p.line.number, c);
        }
        i = std::find_if(buffer_ + i, buffer_ + bufferLength_, IsLineEnd) - buffer_;
        p.at = bufferStart_ + i;
        // at is left at the buffer's end, so load() reads the next piece.
        if (i == bufferLength_) continue;  // the line goes on in the next piece
        line = p.line;
        p.afterCR = buffer_[i] == '\r';
        ++p.at;
        p.line = LineHead{p.at};
        p.inDigits = true;
        return true;
    }
}

}  // namespace hm::records
