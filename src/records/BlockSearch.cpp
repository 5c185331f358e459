#include "records/BlockSearch.h"

#include <algorithm>

#include "platform/system/TextLineReader.h"
#include "records/LineNumbers.h"
#include "records/RecordingFile.h"

namespace hm::records {

namespace {

// How far past a position the next numbered line may start: the rest of one line
// and a line without a number, each up to the longest line Record writes.
constexpr int64_t kMaxLookBytes = 2 * static_cast<int64_t>(kMaxRecordLineBytes) + 4;

// The first read after a jump: a line or two.
constexpr int64_t kJumpReadBytes = 1024;

// Bytes of a file read forwards in pieces, kept from one look to the next: a jump
// reads a small piece, reading on larger ones.
class ForwardBytes {
  public:
    ForwardBytes(const sys::RegularFile& file, std::string_view source) : file_(file), source_(source) {}

    int64_t size() const { return file_.size(); }

    // The byte at `at`, below the file size; false when it cannot be read.
    bool get(int64_t at, char& c) {
        if (!load(at)) return false;
        c = buffer_[at - start_];
        return true;
    }

    // The first line end at or after `from` and before `end` (at most the file
    // size): `end` when there is none, -1 when a read fails. The stretch found
    // without one is kept: the bisection's looks into a long line pass over the
    // part of it they have seen.
    int64_t lineEnd(int64_t from, int64_t end) {
        int64_t at = from;
        while (at < end) {
            if (at >= clearFrom_ && at < clearTo_) {
                at = clearTo_;
                continue;
            }
            if (!load(at)) return -1;
            const int64_t scanEnd = std::min({end, start_ + length_, at < clearFrom_ ? clearFrom_ : end});
            const char* const found = std::find_if(buffer_ + (at - start_), buffer_ + (scanEnd - start_), IsLineEnd);
            at = start_ + (found - buffer_);
            if (at < scanEnd) break;
        }
        at = std::min(at, end);
        if (at >= clearFrom_ && from <= clearTo_) {
            clearFrom_ = std::min(clearFrom_, from);
            clearTo_ = std::max(clearTo_, at);
        } else {
            clearFrom_ = from;
            clearTo_ = at;
        }
        return at;
    }

  private:
    bool load(int64_t at) {
        if (at >= start_ && at < start_ + length_) return true;
        const bool onward = at == start_ + length_;
        const int64_t want =
            std::min<int64_t>(onward ? static_cast<int64_t>(sizeof buffer_) : kJumpReadBytes, file_.size() - at);
        size_t got = 0;
        length_ = 0;
        if (want <= 0 || file_.readAt(at, buffer_, static_cast<size_t>(want), got, source_).status ||
            static_cast<int64_t>(got) != want)
            return false;
        start_ = at;
        length_ = want;
        return true;
    }

    const sys::RegularFile& file_;
    std::string_view source_;
    int64_t start_ = 0;
    int64_t length_ = 0;
    int64_t clearFrom_ = 0;  // no line end lies in [clearFrom_, clearTo_)
    int64_t clearTo_ = 0;
    char buffer_[4096];
};

struct NumberedLine {
    int64_t start = 0;
    uint32_t number = 0;
    bool record = false;  // its digits are followed by a TAB
};

enum class Look { kLine, kNone, kFar, kError };

// The digits at `start` (a line start with a digit) and whether a TAB follows them.
Look ReadNumber(ForwardBytes& bytes, int64_t start, NumberedLine& out) {
    out = NumberedLine{start, 0, false};
    char c = 0;
    int64_t at = start;
    for (; at < bytes.size() && at - start <= static_cast<int64_t>(kMaxRecordLineBytes); ++at) {
        if (!bytes.get(at, c)) return Look::kError;
        if (!IsDigit(c)) break;
        out.number = sys::AppendDigit(out.number, c);
    }
    out.record = c == '\t';
    return Look::kLine;
}

// The first line that starts at or after `from` (1 or more) and before `until`
// and begins with a number followed by a TAB; with `cutCarrying`, also one whose
// number carries `block` without a TAB after it (a line cut off within its
// number). Other lines are passed over. kNone when there is none before `until`
// or the end of the file; kFar when none starts within kMaxLookBytes.
Look NextLine(ForwardBytes& bytes, int64_t from, int64_t until, uint32_t block, bool cutCarrying, NumberedLine& out) {
    const int64_t end = std::min(until, bytes.size());
    const int64_t limit = std::min(end, from + kMaxLookBytes);
    // A line starts after a line end: the first one at or after from - 1.
    for (int64_t at = from - 1;;) {
        const int64_t lineEnd = bytes.lineEnd(at, limit);
        if (lineEnd < 0) return Look::kError;
        if (lineEnd == limit) return limit == end ? Look::kNone : Look::kFar;
        char c = 0;
        char first = 0;
        int64_t start = lineEnd + 1;
        if (start >= end) return Look::kNone;
        if (!bytes.get(lineEnd, c) || !bytes.get(start, first)) return Look::kError;
        if (c == '\r' && first == '\n') {  // the LF of a CR LF
            if (++start >= end) return Look::kNone;
            if (!bytes.get(start, first)) return Look::kError;
        }
        if (IsDigit(first)) {
            if (ReadNumber(bytes, start, out) != Look::kLine) return Look::kError;
            if (out.record || (cutCarrying && out.number == block)) return Look::kLine;
        }
        at = start;
    }
}

// The file's last line's number, and its last line with a number followed by a
// TAB, found going back from the end over lines without a block of at most
// kMaxBytesAfterLastBlock, as RecordFind's last-line mode passes over.
struct FileEnd {
    uint32_t lastLineNumber = 0;
    bool hasRecord = false;
    NumberedLine record;
};

bool ReadFileEnd(const sys::RegularFile& file, std::string_view source, FileEnd& out) {
    LinesBackward lines(file, file.size(), source);
    BackwardLine line;
    for (bool last = true; lines.previous(line); last = false) {
        LineNumber number;
        if (line.startsWithDigit && LeadingNumberAt(file, line.start, number, source).status) return false;
        if (last) out.lastLineNumber = number.number;
        if (line.recordLine) {
            out.hasRecord = true;
            out.record = NumberedLine{line.start, number.number, true};
            return true;
        }
        if (file.size() - line.start > kMaxBytesAfterLastBlock) return false;
    }
    return !lines.error().status;
}

// What the bisection knows: `lo` carries a number below the block; the first line
// at or above it starts at `hi`, whose lines before `hiPos` carry none; no line
// before `hi` may carry a number above `ceiling`.
struct Bounds {
    NumberedLine lo;
    NumberedLine hi;  // at the file size where no line at or above the block is known
    int64_t hiPos = 0;
    uint32_t ceiling = 0;
};

// Halves the stretch between lo and hiPos until `window` bytes are left; false
// where what it reads does not rise.
bool Narrow(ForwardBytes& bytes, uint32_t block, int64_t window, Bounds& b) {
    while (b.hiPos - b.lo.start > window) {
        const int64_t mid = b.lo.start + (b.hiPos - b.lo.start) / 2;
        NumberedLine probe;
        const Look look = NextLine(bytes, mid, b.hi.start, block, false, probe);
        if (look == Look::kNone) {
            b.hiPos = mid;
            continue;
        }
        if (look != Look::kLine || probe.start >= b.hiPos || probe.number < b.lo.number || probe.number > b.ceiling)
            return false;
        if (probe.number < block) {
            b.lo = probe;
        } else {
            b.hi = probe;
            b.hiPos = mid;
            b.ceiling = probe.number;
        }
    }
    return true;
}

BlockSearchResult Found(int64_t offset, uint32_t block) {
    return BlockSearchResult{BlockSearchOutcome::kFound, offset, block};
}
BlockSearchResult Absent(int64_t size, const FileEnd& end, const NumberedLine* later = nullptr) {
    BlockSearchResult r{BlockSearchOutcome::kAbsent, size, end.lastLineNumber};
    if (later) {
        r.laterOffset = later->start;
        r.laterBlock = later->number;
    }
    return r;
}

// Reads the lines after lo one by one up to the first at or above the block.
BlockSearchResult Walk(ForwardBytes& bytes, uint32_t block, Bounds& b, const FileEnd& end) {
    for (;;) {
        NumberedLine line;
        const Look look = NextLine(bytes, b.lo.start + 1, b.hi.start + 1, block, true, line);
        if (look == Look::kNone && b.hi.start >= bytes.size()) return Absent(bytes.size(), end);
        if (look != Look::kLine) return {};
        if (line.number == block) return Found(line.start, block);
        if (line.number < b.lo.number || line.number > b.ceiling) return {};
        if (line.number > block) return Absent(bytes.size(), end, &line);
        b.lo = line;
    }
}

}  // namespace

BlockSearchResult BisectForBlock(const sys::RegularFile& file, uint32_t block, int64_t firstLine,
                                 std::string_view source, int64_t window) {
    if (firstLine < 1 || firstLine > file.size()) return {};
    ForwardBytes bytes(file, source);
    FileEnd end;
    if (!ReadFileEnd(file, source, end)) return {};
    NumberedLine first;
    const Look look = NextLine(bytes, firstLine, file.size(), block, true, first);
    if (look == Look::kNone) return Absent(file.size(), end);
    if (look != Look::kLine) return {};
    if (first.number == block) return Found(first.start, block);
    // The first numbered line above the last one: the numbers fall somewhere.
    if (!end.hasRecord || first.number > end.record.number) return {};
    if (first.number > block) return Absent(file.size(), end, &first);

    Bounds b;
    b.lo = first;
    b.hi = end.record.number >= block ? end.record : NumberedLine{file.size(), UINT32_MAX, true};
    b.hiPos = b.hi.start;
    b.ceiling = end.record.number;
    if (!Narrow(bytes, block, std::max<int64_t>(window, 1), b)) return {};
    return Walk(bytes, block, b, end);
}

}  // namespace hm::records
