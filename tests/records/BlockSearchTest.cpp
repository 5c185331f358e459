// The bisection that finds a picked block, on its own: on files whose numbers
// rise it finds what a search line by line from the first sample line finds,
// with lines of any length Record writes and the narrowest to the widest window.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/system/RegularFile.h"
#include "records/BlockSearch.h"
#include "records/RecordingFile.h"
#include "support/TestFolders.h"

using namespace hm;
using records::BlockSearchOutcome;

namespace {

// Blocks `first` to `last` of one to three lines each, every 11th missing, each
// line carrying a comment of `comment` bytes, the line end `end`.
std::string RisingRecording(uint32_t first, uint32_t last, size_t comment, const std::string& end) {
    std::string out;
    const std::string tail =
        "\t1\t2\t3\t4\tMT\t25\t2024.05.17 08:03:07.000000000\tZX-0042\t" + std::string(comment, 'c');
    for (uint32_t n = first; n <= last; ++n) {
        if (n % 11 == 5) continue;
        for (uint32_t i = 0; i <= n % 3; ++i) out += std::to_string(n) + tail + end;
    }
    return out;
}

// What a search line by line from `firstLine` finds: where the first line that
// carries the block starts (the size where none does), and the later line.
struct Expected {
    BlockSearchOutcome outcome;
    int64_t offset;
    int64_t laterOffset = -1;
    uint32_t laterBlock = 0;
};
Expected LineByLine(const std::string& bytes, int64_t firstLine, uint32_t block) {
    Expected e{BlockSearchOutcome::kAbsent, static_cast<int64_t>(bytes.size())};
    for (size_t start = static_cast<size_t>(firstLine); start < bytes.size();) {
        size_t digits = start;
        while (digits < bytes.size() && bytes[digits] >= '0' && bytes[digits] <= '9') ++digits;
        const uint32_t n = digits > start ? static_cast<uint32_t>(std::stoul(bytes.substr(start, digits - start))) : 0;
        if (digits > start && n == block) return {BlockSearchOutcome::kFound, static_cast<int64_t>(start)};
        if (digits > start && n > block && e.laterOffset < 0 && bytes[digits] == '\t') {
            e.laterOffset = static_cast<int64_t>(start);
            e.laterBlock = n;
        }
        start = bytes.find_first_of("\r\n", start);
        if (start == std::string::npos) break;
        start += bytes.compare(start, 2, "\r\n") == 0 ? 2 : 1;
    }
    return e;
}

class BlockSearch : public ::testing::Test {
  protected:
    void SetUp() override { path = folder / "Zorvix_Record.txt"; }
    records::BlockSearchResult Bisect(const std::string& bytes, uint32_t block, int64_t window) {
        test::WriteBytes(path, bytes);
        sys::ErrorRecord e;
        sys::RegularFile file = sys::RegularFile::Open(path, sys::FileAccess::Read, "test", e);
        EXPECT_FALSE(e.status);
        const auto found = records::BisectForBlock(file, block, firstLine, "test", window);
        (void)file.close("test");
        return found;
    }
    test::TempFolder folder;
    std::filesystem::path path;
    const int64_t firstLine = static_cast<int64_t>(records::kRecordHeaderLine.size());
};

}  // namespace

TEST_F(BlockSearch, RisingFilesWithLinesOfAnyLengthAreFoundAsLineByLine) {
    // Comments from none to the longest a line holds: the looks land inside long
    // lines and pass over the part of them already seen.
    struct Case {
        size_t comment;
        const char* end;
        uint32_t last;
    } cases[] = {
        {0, "\r\n", 400},
        {100, "\n", 300},
        {2000, "\r", 120},
        {3000, "\r\n", 100},
        {10000, "\r\n", 60},
        {40000, "\n", 24},
        {records::kMaxRecordCommentBytes, "\r\n", 16},
    };
    for (const Case& c : cases) {
        const std::string bytes =
            std::string(records::kRecordHeaderLine) + RisingRecording(2, c.last, c.comment, c.end);
        for (int64_t window : {int64_t{1}, int64_t{700}, records::kBisectWindowBytes}) {
            for (uint32_t block : {0u, 2u, 3u, 5u, 16u, c.last / 3, c.last / 2 + 1, c.last - 1, c.last, c.last + 1}) {
                SCOPED_TRACE("comment " + std::to_string(c.comment) + ", window " + std::to_string(window) +
                             ", block " + std::to_string(block));
                const auto found = Bisect(bytes, block, window);
                const Expected expected = LineByLine(bytes, firstLine, block);
                EXPECT_EQ(found.outcome, expected.outcome);
                EXPECT_EQ(found.offset, expected.offset);
                EXPECT_EQ(std::make_pair(found.laterOffset, found.laterBlock),
                          std::make_pair(expected.laterOffset, expected.laterBlock));
            }
        }
    }
}

TEST_F(BlockSearch, AFallItSeesLeavesTheAnswerToTheSearchLineByLine) {
    // The first number above the last: the numbers fall somewhere. (A fall
    // between its looks it cannot see: RecordFind learns the file first.)
    const std::string bytes = std::string(records::kRecordHeaderLine) + RisingRecording(500, 600, 50, "\r\n") +
                              RisingRecording(0, 100, 50, "\r\n");
    for (uint32_t block : {50u, 550u, 700u}) EXPECT_EQ(Bisect(bytes, block, 64).outcome, BlockSearchOutcome::kUnsure);
}
