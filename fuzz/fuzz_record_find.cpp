// Fuzz target: RecordFind in both modes and the replay's reading of the block it
// finds, over arbitrary file contents. The first byte chooses the block (below
// 250: that number modulo 10; 255: the last-line mode only; else 4294967294), the
// rest is the file. Every result is checked against a plain re-computation over
// the bytes in memory.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "RecordFuzzFile.h"
#include "records/RecordFind.h"
#include "records/RecordingFile.h"
#include "records/ReplayRead.h"

namespace {

using hm::fuzz::Check;

struct Line {
    size_t start;
    uint32_t number;
    bool startsWithDigit;
};

uint32_t Leading(std::string_view text, size_t from, bool* digit) {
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
std::vector<Line> SplitLines(std::string_view bytes) {
    std::vector<Line> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = start;
        while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n') ++end;
        bool digit = false;
        const uint32_t n = Leading(bytes.substr(0, end), start, &digit);
        lines.push_back({start, n, digit});
        if (end == bytes.size()) break;
        start = end + (bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n' ? 2 : 1);
    }
    return lines;
}

void CheckLastLine(std::string_view bytes) {
    const auto r = hm::records::RecordFind({}, hm::records::kRecordFindLastLine, hm::fuzz::ScratchFile());
    Check(!r.error.status);
    size_t start = 0;
    bool found = false;
    for (int64_t i = static_cast<int64_t>(bytes.size()) - 3; i >= 0; --i) {
        if (bytes[static_cast<size_t>(i)] == '\r' || bytes[static_cast<size_t>(i)] == '\n') {
            start = static_cast<size_t>(i) + 1;
            found = true;
            break;
        }
    }
    size_t end = start;
    while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n') ++end;
    bool digit = false;
    const uint32_t n = Leading(bytes.substr(0, end), start, &digit);
    Check(r.lastBlock == n);
    Check(r.offset == static_cast<int32_t>(bytes.size()));
    Check(r.nextBlock == (!found && !digit ? 0 : n == UINT32_MAX ? UINT32_MAX : n + 1));
}

void CheckBlock(std::string_view bytes, uint32_t block) {
    const std::vector<Line> lines = SplitLines(bytes);
    const auto r = hm::records::RecordFind({}, block, hm::fuzz::ScratchFile());
    Check(!r.error.status);
    size_t index = lines.size();  // of the line found
    if (lines.size() < 2) {
        Check(r.offset == 0 && r.lastBlock == 0);
    } else {
        for (size_t i = 1; i < lines.size(); ++i) {
            if (lines[i].number == block) {
                index = i;
                break;
            }
        }
        if (index < lines.size()) {
            Check(r.offset == static_cast<int32_t>(lines[index].start) && r.lastBlock == block);
        } else {
            Check(r.offset == static_cast<int32_t>(bytes.size()) && r.lastBlock == lines.back().number);
        }
    }

    // The replay from there: the line at the offset and every following line of
    // the block, then the start of the next line (-1 at the end of the file).
    const std::vector<std::string> units = {"T", "MT", "ADC"};
    const std::vector<double> divisors = {1e6, 1e3, 1};
    const auto played =
        hm::records::ReplayStep(r.error, hm::fuzz::ScratchFile(), r.offset, block, units, divisors, "SN", "MT");
    Check(!played.error.status);
    const size_t n = played.b.size();
    Check(n >= 1 && played.bx.size() == n && played.by.size() == n && played.bz.size() == n &&
          played.timestamps.size() == n);
    size_t first = lines.size();  // the line at the offset
    for (size_t i = 0; i < lines.size(); ++i)
        if (static_cast<int32_t>(lines[i].start) == r.offset) first = i;
    if (first == lines.size()) {  // the end of the file
        Check(n == 1 && played.position == -1);
        return;
    }
    size_t next = first + 1;
    while (next < lines.size() && lines[next].number == block) ++next;
    Check(n == next - first);
    Check(played.position == (next < lines.size() ? static_cast<int32_t>(lines[next].start) : -1));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const uint32_t block = data[0] < 250    ? data[0] % 10u
                           : data[0] == 255 ? hm::records::kRecordFindLastLine
                                            : 4294967294u;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    hm::fuzz::WriteScratch(data + 1, size - 1);
    CheckLastLine(bytes);
    if (block != hm::records::kRecordFindLastLine) CheckBlock(bytes, block);
    return 0;
}
