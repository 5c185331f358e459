// Fuzz target: RecordFind in both modes (in block mode also the later line where
// the block is missing, against a search line by line on any file, learning the
// file anew and with what it learnt kept), its bisection alone, the check of a kept replay position
// and the replay's reading of the block found, over arbitrary file contents. The
// first byte chooses the block (below 250: that number modulo 10; 255: the
// last-line mode only; else 4294967294), the rest is the file. In the file, the
// bytes 0xFF 0xFE followed by two bytes k and c stand for c repeated
// kMaxRecordLineBytes - 128 + k times (k times for CR or LF; at most two such
// runs), so that lines around and past the line limit are reached with short
// inputs; the seeds hold such runs, and the two-byte mark keeps most mutations
// small and quick. Every result, the documented errors of over-long lines
// included, is checked against a plain re-computation over the bytes in memory.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "RecordFuzzFile.h"
#include "platform/system/Files.h"
#include "platform/system/RegularFile.h"
#include "records/BlockSearch.h"
#include "records/RecordFind.h"
#include "records/RecordingFile.h"
#include "records/ReplayRead.h"

namespace {

using hm::fuzz::Check;

constexpr size_t kLimit = hm::records::kMaxRecordLineBytes;

// The plain re-computations run over files of up to some hundred kilobytes: they
// are left out of the coverage the fuzzer steers by, which is the code under
// test's, and which they would only slow down.
#define HM_REFERENCE __attribute__((no_sanitize("coverage")))

struct Line {
    size_t start;
    size_t length;  // of the text, line end excluded
    uint32_t number;
    bool startsWithDigit;
    bool record;  // its digits are followed by a TAB
};

bool Carries(const Line& line, uint32_t block) { return line.startsWithDigit && line.number == block; }

HM_REFERENCE uint32_t Leading(std::string_view text, size_t from, bool* digit) {
    uint64_t n = 0;
    *digit = false;
    for (size_t i = from; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        *digit = true;
        n = n * 10 + static_cast<uint64_t>(text[i] - '0');
        if (n > UINT32_MAX) n = UINT32_MAX;
    }
    return static_cast<uint32_t>(n);
}

// Lines in text mode: CR LF, a lone CR or a lone LF ends one.
HM_REFERENCE void SplitLines(std::string_view bytes, std::vector<Line>& lines) {
    lines.clear();
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = start;
        while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n') ++end;
        bool digit = false;
        const uint32_t n = Leading(bytes.substr(0, end), start, &digit);
        size_t after = start;
        while (after < end && bytes[after] >= '0' && bytes[after] <= '9') ++after;
        lines.push_back({start, end - start, n, digit, digit && after < end && bytes[after] == '\t'});
        if (end == bytes.size()) break;
        start = end + (bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n' ? 2 : 1);
    }
}

bool IsTooLong(const hm::sys::ErrorRecord& e) { return e.status && e.code == hm::sys::kFileOutOfMemory; }

void CheckLastLine(const std::vector<Line>& lines, size_t size) {
    const auto r = hm::records::RecordFind({}, hm::records::kRecordFindLastLine, hm::fuzz::ScratchFile());
    // The last record line (a number and a TAB), passing over the lines after it;
    // a line over the limit on the way, or more than 64 KiB of lines passed over,
    // is the documented error.
    bool tooLong = false;
    const Line* numbered = nullptr;
    for (size_t i = lines.size(); i-- > 0;) {
        if (lines[i].length > kLimit) {
            tooLong = true;
            break;
        }
        if (lines[i].record) {
            numbered = &lines[i];
            break;
        }
        if (size - lines[i].start > 65536) {
            tooLong = true;
            break;
        }
    }
    if (tooLong) {
        Check(IsTooLong(r.error) && r.lastBlock == 0 && r.offset == 0 && r.nextBlock == 0);
        return;
    }
    Check(!r.error.status);
    Check(r.offset == static_cast<int32_t>(size));
    if (!numbered) {
        Check(r.lastBlock == 0 && r.nextBlock == 0);
        return;
    }
    Check(r.lastBlock == numbered->number);
    Check(r.nextBlock == (numbered->number == UINT32_MAX ? UINT32_MAX : numbered->number + 1));
}

// Where KeptPositionStale must find a kept position good of `position`: the start of a line after the first
// that carries the block, the line before it within the limit and either the
// first line or not carrying the block.
HM_REFERENCE bool StartsBlock(const std::vector<Line>& lines, int64_t position, uint32_t block) {
    const auto at = std::lower_bound(lines.begin(), lines.end(), position,
                                     [](const Line& l, int64_t p) { return static_cast<int64_t>(l.start) < p; });
    if (at == lines.begin() || at == lines.end() || static_cast<int64_t>(at->start) != position) return false;
    const Line& before = *(at - 1);
    return Carries(*at, block) && before.length <= kLimit && (at - 1 == lines.begin() || !Carries(before, block));
}

// Whether the numbered lines after the first never fall: then the bisection must
// find what the search line by line finds.
HM_REFERENCE bool NumbersRise(const std::vector<Line>& lines) {
    const Line* before = nullptr;
    for (size_t i = 1; i < lines.size(); ++i) {
        if (!lines[i].startsWithDigit) continue;
        if (before && lines[i].number < before->number) return false;
        before = &lines[i];
    }
    return true;
}

// What a file whose numbers fall may give besides the first line of the block
// (line `index`, past the last line when none carries it): a line that carries it
// after the last record line before it, which carries a smaller number (or there
// is none), with no line carrying it between; or the block reported absent.
HM_REFERENCE bool AcceptableWhereNumbersFall(const std::vector<Line>& lines, size_t size, uint32_t block, size_t index,
                                             int32_t offset, uint32_t lastBlock) {
    if (index < lines.size() && offset == static_cast<int32_t>(lines[index].start)) return lastBlock == block;
    if (offset == static_cast<int32_t>(size)) return lastBlock == lines.back().number;
    for (size_t k = 1; k < lines.size(); ++k) {
        if (static_cast<int32_t>(lines[k].start) != offset) continue;
        if (!Carries(lines[k], block) || lastBlock != block) return false;
        for (size_t j = k - 1; j >= 1; --j) {
            if (Carries(lines[j], block)) return false;
            if (lines[j].record) return lines[j].number < block;
        }
        return true;
    }
    return false;
}

// Where no line carries the block: the first line after the header whose number,
// followed by a TAB, is larger (lines.size() when there is none).
HM_REFERENCE size_t LaterLine(const std::vector<Line>& lines, uint32_t block) {
    for (size_t i = 1; i < lines.size(); ++i)
        if (lines[i].record && lines[i].number > block) return i;
    return lines.size();
}

// The later line a search gave where it did not find the block: in a file whose
// numbers rise, exactly LaterLine's; in any file, a line of that kind or none.
void CheckLater(const std::vector<Line>& lines, uint32_t block, bool found, int64_t offset, uint32_t number) {
    if (found) {
        Check(offset == -1 && number == 0);
        return;
    }
    if (NumbersRise(lines)) {
        const size_t later = LaterLine(lines, block);
        Check(later < lines.size() ? offset == static_cast<int64_t>(lines[later].start) && number == lines[later].number
                                   : offset == -1);
        return;
    }
    if (offset < 0) return;
    const auto at = std::find_if(lines.begin() + 1, lines.end(),
                                 [&](const Line& l) { return static_cast<int64_t>(l.start) == offset; });
    Check(at != lines.end() && at->record && at->number > block && at->number == number);
}

// The bisection alone with a window the input chooses, so that short inputs are
// bisected too: on a file whose numbers rise it finds what the search line by line
// finds; it is never unsure of one.
void CheckBisection(const std::vector<Line>& lines, size_t size, uint32_t block, uint8_t window, size_t index) {
    hm::sys::ErrorRecord e;
    hm::sys::RegularFile file =
        hm::sys::RegularFile::Open(hm::fuzz::ScratchFile(), hm::sys::FileAccess::Read, "fuzz", e);
    Check(!e.status);
    const auto r =
        hm::records::BisectForBlock(file, block, static_cast<int64_t>(lines[1].start), "fuzz", 1 + window % 64);
    (void)file.close("fuzz");
    using hm::records::BlockSearchOutcome;
    if (r.outcome == BlockSearchOutcome::kUnsure) {
        Check(!NumbersRise(lines));
        return;
    }
    CheckLater(lines, block, r.outcome == BlockSearchOutcome::kFound, r.laterOffset, r.laterBlock);
    if (!NumbersRise(lines)) {
        Check(AcceptableWhereNumbersFall(lines, size, block, index, static_cast<int32_t>(r.offset), r.lastBlock));
    } else if (index < lines.size()) {
        Check(r.outcome == BlockSearchOutcome::kFound && r.offset == static_cast<int64_t>(lines[index].start) &&
              r.lastBlock == block);
    } else {
        Check(r.outcome == BlockSearchOutcome::kAbsent && r.offset == static_cast<int64_t>(size) &&
              r.lastBlock == lines.back().number);
    }
}

// RecordFind gives what a search line by line from the first sample line gives
// on any file, whose numbers rise or not: the first line that carries the block,
// else the size and the last line's number, and the later line.
void CheckFirstCopy(const std::vector<Line>& lines, size_t size, uint32_t block, size_t index,
                    const hm::records::RecordFindResult& r) {
    Check(!r.error.status);
    if (index < lines.size()) {
        Check(r.offset == static_cast<int32_t>(lines[index].start) && r.lastBlock == block && r.blockFound);
        Check(r.laterOffset == -1 && r.laterBlock == 0);
        return;
    }
    Check(r.offset == static_cast<int32_t>(size) && r.lastBlock == lines.back().number && !r.blockFound);
    const size_t later = LaterLine(lines, block);
    Check(later < lines.size()
              ? r.laterOffset == static_cast<int32_t>(lines[later].start) && r.laterBlock == lines[later].number
              : r.laterOffset == -1 && r.laterBlock == 0);
}

void CheckBlock(const std::vector<Line>& lines, size_t size, uint32_t block, uint8_t pick) {
    // Learnt anew, and learnt once and kept for a second pick.
    hm::records::RecordOrder order;
    (void)hm::records::RecordFind({}, pick % 10u, hm::fuzz::ScratchFile(), {}, &order);
    const auto kept = hm::records::RecordFind({}, block, hm::fuzz::ScratchFile(), {}, &order);
    const auto r = hm::records::RecordFind({}, block, hm::fuzz::ScratchFile());
    Check(!r.error.status);
    Check(kept.offset == r.offset && kept.lastBlock == r.lastBlock && kept.blockFound == r.blockFound &&
          kept.laterOffset == r.laterOffset && kept.laterBlock == r.laterBlock && !kept.error.status);
    size_t index = lines.size();  // of the line found
    if (lines.size() < 2) {
        Check(r.offset == 0 && r.lastBlock == 0 && !r.blockFound && r.laterOffset == -1);
    } else {
        for (size_t i = 1; i < lines.size(); ++i) {
            if (Carries(lines[i], block)) {
                index = i;
                break;
            }
        }
        CheckFirstCopy(lines, size, block, index, r);
        // Files with runs over the line limit are bisected by RecordFind already.
        if (size <= kLimit) CheckBisection(lines, size, block, pick, index);
    }

    // The check of a kept position: at the block found, at the first lines and
    // next to them, and at one position the input picks.
    std::vector<int64_t> positions = {r.offset, r.offset + 1, static_cast<int64_t>(pick * 37 % (size + 1))};
    for (size_t i = 0; i < lines.size() && i < 6; ++i) {
        positions.push_back(static_cast<int64_t>(lines[i].start));
        positions.push_back(static_cast<int64_t>(lines[i].start) - 1);
    }
    for (int64_t position : positions) {
        if (position < 0 || position > INT32_MAX) continue;
        Check(hm::records::KeptPositionStale(hm::fuzz::ScratchFile(), static_cast<int32_t>(position), block) ==
              !StartsBlock(lines, position, block));
    }

    // The replay from there: the line at the offset and every following line of
    // the block, then the start of the next line (-1 at the end of the file). A
    // line of the block over the limit is the documented error; of the line after
    // the block only its number is read, whatever its length.
    const std::vector<std::string> units = {"T", "MT", "ADC"};
    const std::vector<double> divisors = {1e6, 1e3, 1};
    const auto played =
        hm::records::ReplayStep(r.error, hm::fuzz::ScratchFile(), r.offset, block, units, divisors, "SN", "MT");
    const size_t n = played.b.size();
    Check(n >= 1 && played.bx.size() == n && played.by.size() == n && played.bz.size() == n &&
          played.timestamps.size() == n);
    size_t first = lines.size();  // the line at the offset
    for (size_t i = 0; i < lines.size(); ++i)
        if (static_cast<int32_t>(lines[i].start) == r.offset) first = i;
    if (first == lines.size()) {  // the end of the file
        Check(!played.error.status && n == 1 && played.position == -1);
        return;
    }
    if (lines[first].length > kLimit) {
        Check(IsTooLong(played.error) && n == 1 && played.position == -1);
        return;
    }
    size_t next = first + 1;
    for (; next < lines.size() && Carries(lines[next], block); ++next) {
        if (lines[next].length > kLimit) {
            Check(IsTooLong(played.error) && n == next - first && played.position == -1);
            return;
        }
    }
    Check(!played.error.status);
    Check(n == next - first);
    Check(played.position == (next < lines.size() ? static_cast<int32_t>(lines[next].start) : -1));
    Check(played.followingNumber == (next < lines.size() ? lines[next].number : 0));
}

// The file the input stands for: 0xFF 0xFE k c is a run of c, kLimit - 128 + k
// long; of CR or LF, k long (many short lines are had without it). At most two.
HM_REFERENCE void Expand(const uint8_t* data, size_t size, std::string& out) {
    const auto runLength = [](uint8_t k, char c) { return c == '\r' || c == '\n' ? k : kLimit - 128 + k; };
    out.clear();
    int runs = 0;
    for (size_t i = 0; i < size; ++i) {
        const bool run = data[i] == 0xFF && i + 3 < size && data[i + 1] == 0xFE && runs < 2;
        const char c = static_cast<char>(run ? data[i + 3] : data[i]);
        out.append(run ? runLength(data[i + 2], c) : 1, c);
        if (run) {
            i += 3;
            ++runs;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const uint32_t block = data[0] < 250    ? data[0] % 10u
                           : data[0] == 255 ? hm::records::kRecordFindLastLine
                                            : 4294967294u;
    // Kept from one input to the next: a file of a few hundred kilobytes is then
    // not allocated anew for every input.
    static std::string bytes;
    static std::vector<Line> lines;
    Expand(data + 1, size - 1, bytes);
    hm::fuzz::WriteScratch(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    SplitLines(bytes, lines);
    CheckLastLine(lines, bytes.size());
    if (block != hm::records::kRecordFindLastLine) CheckBlock(lines, bytes.size(), block, size > 1 ? data[1] : 0);
    return 0;
}
