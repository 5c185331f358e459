// Record, RecordFind and the replay's reading together on real files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/system/Files.h"
#include "platform/system/RegularFile.h"
#include "platform/system/TextLineReader.h"
#include "platform/system/TimeStamp.h"
#include "platform/system/UserServices.h"
#include "records/BlockSearch.h"
#include "records/BlockTime.h"
#include "records/Record.h"
#include "records/RecordFind.h"
#include "records/RecordParse.h"
#include "records/RecordingFile.h"
#include "records/ReplayRead.h"
#include "support/BytesRead.h"
#include "support/FillingDisk.h"
#include "support/RecordedLines.h"
#include "support/TestFolders.h"

using namespace hm;
using records::kRecordFindLastLine;
using records::kRecordHeaderLine;
using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

namespace {

const std::vector<std::string> kUnits = {"T", "MT", "GAUSs", "ADC"};
const std::vector<double> kDivisors = {1000000, 1000, 100, 1};
constexpr const char* kSerial = "ZX-0042";

// One block of field values in microtesla, as measured.
struct Block {
    std::vector<double> b, bx, by, bz;
    std::vector<sys::TimeStamp> times;
};

Block MakeBlock(uint32_t number, size_t samples) {
    Block k;
    const sys::TimeStamp start = sys::AddSeconds(sys::FromUnix(1715932987), number * 10.0);
    k.times = records::BlockTimeStamps(samples, start, 0.04);
    for (size_t i = 0; i < samples; ++i) {
        const double x = 1200.0 + 0.123456789 * i + number, y = -350.25 - 1e-4 * i, z = 2800.0 + 7.77e3 * number;
        k.bx.push_back(x);
        k.by.push_back(y);
        k.bz.push_back(z);
        k.b.push_back(std::sqrt(x * x + y * y + z * z));
    }
    return k;
}

std::vector<double> Divided(const std::vector<double>& v, double divisor) {
    std::vector<double> out;
    for (double x : v) out.push_back(x / divisor);
    return out;
}

// Records a block the way "UI: Record" does: values divided by the unit's divisor.
sys::ErrorRecord RecordBlock(const std::filesystem::path& path, uint32_t number, const Block& k,
                             const std::string& comment = "first run", std::string_view unit = "MT",
                             std::string_view serial = kSerial) {
    const double divisor = 1000;
    return records::Record(path, 25, k.times, number, Divided(k.b, divisor), Divided(k.bx, divisor),
                           Divided(k.by, divisor), Divided(k.bz, divisor), unit, serial, comment)
        .error;
}

// Where line `index` (0 is the header) starts.
int32_t LineStart(const std::string& bytes, size_t index) {
    size_t at = 0;
    for (size_t i = 0; i < index; ++i) at = bytes.find("\r\n", at) + 2;
    return static_cast<int32_t>(at);
}

class RecordFile : public ::testing::Test {
  protected:
    void SetUp() override {
        path = folder / "Zorvix_Record.txt";
        ASSERT_FALSE(sys::CreateEmptyFile(path, "Create").status);
    }
    TempFolder folder;
    std::filesystem::path path;
};

// One line of each block from `first` to `last`, made from `sample`, a line of block 0.
std::string SampleLines(const std::string& sample, uint32_t first, uint32_t last) {
    std::string out;
    for (uint32_t n = first; n <= last; ++n) out += std::to_string(n) + sample.substr(1);
    return out;
}

double Tolerance(double written) { return 5.0000001e-7 * std::max(1.0, std::fabs(written)); }

}  // namespace

TEST_F(RecordFile, ThreeBlocksAreWrittenFoundAndReadBack) {
    std::vector<Block> blocks;
    for (uint32_t n = 0; n < 3; ++n) {
        blocks.push_back(MakeBlock(n, 25));
        ASSERT_EQ(RecordBlock(path, n, blocks.back()), sys::ErrorRecord{});
    }
    const std::string bytes = ReadBytes(path);
    ASSERT_EQ(bytes.compare(0, 65, kRecordHeaderLine), 0);
    const std::vector<std::string> lines = test::CrLfLines(bytes);
    ASSERT_EQ(lines.size(), 76u);
    for (size_t i = 1; i < lines.size(); ++i) EXPECT_EQ(test::FieldCount(lines[i]), 10u) << lines[i];
    EXPECT_EQ(lines[1].substr(0, 2), "0\t");
    EXPECT_NE(lines[1].find("\tMT\t25\t2024.05.17 08:03:07.000000000\tZX-0042\tfirst run"), std::string::npos)
        << lines[1];

    // Last-line mode: the last block, the file size, and the number to record next.
    const auto last = records::RecordFind({}, kRecordFindLastLine, path);
    EXPECT_FALSE(last.error.status);
    EXPECT_EQ(last.lastBlock, 2u);
    EXPECT_EQ(last.nextBlock, 3u);
    EXPECT_EQ(last.offset, static_cast<int32_t>(bytes.size()));
    EXPECT_EQ(last.pathOut, path);

    // Block mode: block 0 right after the 65 bytes of the header, block 1 at the
    // 27th line, a block that is not there at the end of the file.
    struct Find {
        uint32_t block;
        int32_t offset;
        uint32_t lastBlock;
    } finds[] = {{0, 65, 0},
                 {1, LineStart(bytes, 26), 1},
                 {2, LineStart(bytes, 51), 2},
                 {7, static_cast<int32_t>(bytes.size()), 2}};
    for (const Find& f : finds) {
        const auto found = records::RecordFind({}, f.block, path);
        EXPECT_FALSE(found.error.status) << f.block;
        EXPECT_EQ(found.offset, f.offset) << f.block;
        EXPECT_EQ(found.lastBlock, f.lastBlock) << f.block;
    }

    // Every line parses back to the measured values within the printed precision.
    for (size_t i = 1; i < lines.size(); ++i) {
        const uint32_t n = static_cast<uint32_t>((i - 1) / 25);
        const size_t s = (i - 1) % 25;
        const Block& k = blocks[n];
        const auto r = records::RecordParse(lines[i], kUnits, kDivisors, kSerial, "MT");
        EXPECT_EQ(r.blockNo, n);
        EXPECT_FALSE(r.unitsQuestionable);
        EXPECT_EQ(r.comment, "first run");
        EXPECT_NEAR(r.b / 1000, k.b[s] / 1000, Tolerance(k.b[s] / 1000)) << lines[i];
        EXPECT_NEAR(r.bx / 1000, k.bx[s] / 1000, Tolerance(k.bx[s] / 1000)) << lines[i];
        EXPECT_NEAR(r.by / 1000, k.by[s] / 1000, Tolerance(k.by[s] / 1000)) << lines[i];
        EXPECT_NEAR(r.bz / 1000, k.bz[s] / 1000, Tolerance(k.bz[s] / 1000)) << lines[i];
        EXPECT_LE(std::fabs(sys::DiffSeconds(r.timestamp, k.times[s])), 1e-9) << lines[i];
    }
}

TEST_F(RecordFile, ReplayReadsABlockAndResumesAtTheNext) {
    for (uint32_t n = 0; n < 3; ++n) ASSERT_FALSE(RecordBlock(path, n, MakeBlock(n, n == 1 ? 5 : 25)).status);
    const std::string bytes = ReadBytes(path);

    const auto find = records::ReplayFindBlock(-1, 1, path);
    ASSERT_FALSE(find.error.status);
    EXPECT_EQ(find.position, LineStart(bytes, 26));
    EXPECT_EQ(records::ReplayFindBlock(1234, 1, path).position, 1234);  // a stored position is used as it is

    const Block expected = MakeBlock(1, 5);
    const auto block = records::ReplayStep({}, path, find.position, 1, kUnits, kDivisors, kSerial, "MT");
    EXPECT_FALSE(block.error.status);
    ASSERT_EQ(block.b.size(), 5u);
    ASSERT_EQ(block.timestamps.size(), 5u);
    EXPECT_FALSE(block.questionable);
    EXPECT_EQ(block.position, LineStart(bytes, 31));  // block 2's first line
    for (size_t s = 0; s < 5; ++s) {
        EXPECT_NEAR(block.bz[s], expected.bz[s], 1000 * Tolerance(expected.bz[s] / 1000));
        EXPECT_LE(std::fabs(sys::DiffSeconds(block.timestamps[s], expected.times[s])), 1e-9);
    }
    const auto elapsed = records::ElapsedSeconds(block.timestamps, block.timestamps[0]);
    ASSERT_EQ(elapsed.seconds.size(), 5u);
    EXPECT_NEAR(elapsed.seconds[4], 0.16, 1e-9);
    EXPECT_EQ(elapsed.index, (std::vector<int32_t>{0, 1, 2, 3, 4}));

    // Resuming where the block ended plays the last block to the end of the file.
    const auto lastBlock = records::ReplayStep({}, path, block.position, 2, kUnits, kDivisors, kSerial, "MT");
    EXPECT_FALSE(lastBlock.error.status);
    EXPECT_EQ(lastBlock.b.size(), 25u);
    EXPECT_EQ(lastBlock.position, -1);

    // A block that is not in the file: one sample of zeros, no error.
    const auto missingBlock = records::ReplayFindBlock(-1, 9, path);
    const auto none =
        records::ReplayStep(missingBlock.error, path, missingBlock.position, 9, kUnits, kDivisors, kSerial, "MT");
    EXPECT_FALSE(none.error.status);
    ASSERT_EQ(none.b.size(), 1u);
    EXPECT_EQ(none.b[0], 0.0);
    EXPECT_EQ(none.timestamps[0], sys::TimeStamp{});
    EXPECT_EQ(none.position, -1);
}

TEST_F(RecordFile, ReplayErrorsKeepOneSampleAndStopAtOnce) {
    const auto missing = records::ReplayFindBlock(-1, 0, folder / "gone.txt");
    EXPECT_EQ(missing.error.code, sys::kFileNotFound);
    const auto block =
        records::ReplayStep(missing.error, missing.path, missing.position, 0, kUnits, kDivisors, kSerial, "MT");
    EXPECT_EQ(block.error, missing.error);
    EXPECT_EQ(block.b.size(), 1u);
    EXPECT_EQ(block.position, -1);

    // An empty recording file: no error, one questionable sample of zeros.
    const auto empty = records::ReplayStep({}, path, records::ReplayFindBlock(-1, 0, path).position, 0, kUnits,
                                           kDivisors, kSerial, "MT");
    EXPECT_FALSE(empty.error.status);
    EXPECT_EQ(empty.b.size(), 1u);
    EXPECT_TRUE(empty.questionable);

    // A line longer than any Record writes ends the block with an error.
    WriteBytes(path, std::string(kRecordHeaderLine) + "0\t1\t1\t1\t1\tMT\t25\tx\tZX-0042\t" +
                         std::string(records::kMaxRecordLineBytes, 'c') + "\r\n");
    const auto longLine = records::ReplayStep({}, path, 65, 0, kUnits, kDivisors, kSerial, "MT");
    EXPECT_TRUE(longLine.error.status);
    EXPECT_EQ(longLine.position, -1);
}

TEST_F(RecordFile, RecordEdgeCases) {
    const Block k = MakeBlock(5, 25);
    // Block 5 on an empty file: no header.
    ASSERT_FALSE(RecordBlock(path, 5, k).status);
    std::vector<std::string> lines = test::CrLfLines(ReadBytes(path));
    ASSERT_EQ(lines.size(), 25u);
    EXPECT_EQ(lines[0].substr(0, 2), "5\t");

    // Block 0 on a file that holds blocks gets no header in the middle of the file.
    ASSERT_FALSE(RecordBlock(path, 0, k).status);
    lines = test::CrLfLines(ReadBytes(path));
    ASSERT_EQ(lines.size(), 50u);
    EXPECT_EQ(lines[25].substr(0, 2), "0\t");

    // Arrays of different lengths: as many lines as the shortest.
    ASSERT_FALSE(sys::ReplaceFileContents(path, "", "Empty").status);
    std::vector<double> shortBz(k.bz.begin(), k.bz.end() - 1);
    ASSERT_FALSE(records::Record(path, 25, k.times, 1, k.b, k.bx, k.by, shortBz, "MT", kSerial, "").error.status);
    EXPECT_EQ(test::CrLfLines(ReadBytes(path)).size(), 24u);

    // No samples with block 0: the header alone.
    ASSERT_FALSE(sys::ReplaceFileContents(path, "", "Empty").status);
    ASSERT_FALSE(records::Record(path, 25, {}, 0, {}, {}, {}, {}, "MT", kSerial, "").error.status);
    EXPECT_EQ(ReadBytes(path), kRecordHeaderLine);
}

TEST_F(RecordFile, BlockZeroAfterTheHeaderAloneAndALineWithoutItsEnd) {
    const Block k = MakeBlock(0, 2);
    // A file of the header alone: block 0 follows it without a second header.
    WriteBytes(path, std::string(kRecordHeaderLine));
    ASSERT_FALSE(RecordBlock(path, 0, k).status);
    std::vector<std::string> lines = test::CrLfLines(ReadBytes(path));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), lines[0]), 1);
    EXPECT_EQ(lines[1].substr(0, 2), "0\t");

    // A last line without its line end gets it before the next block's lines,
    // which would otherwise be glued to it.
    const std::string before = ReadBytes(path);
    WriteBytes(path, before.substr(0, before.size() - 2));
    ASSERT_FALSE(RecordBlock(path, 1, MakeBlock(1, 2)).status);
    EXPECT_EQ(ReadBytes(path).substr(0, before.size()), before);
    lines = test::CrLfLines(ReadBytes(path));
    ASSERT_EQ(lines.size(), 5u);
    for (size_t i = 1; i < lines.size(); ++i) EXPECT_EQ(test::FieldCount(lines[i]), 10u) << lines[i];
    EXPECT_EQ(lines[3].substr(0, 2), "1\t");
}

TEST_F(RecordFile, LinesWithoutANumberAreNoPartOfBlockZero) {
    // A header or an empty line carries no block: block 0 is found at its own
    // first line and holds only its samples, also in files that earlier versions
    // gave a second header, before block 0 or after it.
    const std::string header(kRecordHeaderLine);
    const std::string zero = "0\t1\t1\t1\t1\tMT\t25\tx\tZX-0042\t\r\n";
    const std::string one = "1\t1\t1\t1\t1\tMT\t25\tx\tZX-0042\t\r\n";
    struct Case {
        const char* what;
        std::string before;  // what stands before block 0
        std::string after;   // and after it
    } cases[] = {
        {"a second header", header + header, one},
        {"an empty line after the header", header + "\r\n", one},
        {"a header after block 0", header, header + one},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(path, c.before + zero + zero + c.after);
        const auto found = records::RecordFind({}, 0, path);
        EXPECT_EQ(found.offset, static_cast<int32_t>(c.before.size()));
        const auto block = records::ReplayStep({}, path, found.offset, 0, kUnits, kDivisors, kSerial, "MT");
        EXPECT_FALSE(block.error.status);
        EXPECT_EQ(block.b, (std::vector<double>{1000.0, 1000.0}));
        EXPECT_FALSE(block.questionable);
        EXPECT_EQ(block.position, static_cast<int32_t>(c.before.size() + 2 * zero.size()));
    }
}

TEST_F(RecordFile, TextFieldsNeverBreakTheLine) {
    const Block k = MakeBlock(0, 2);
    ASSERT_FALSE(RecordBlock(path, 1, k, "two\tcolumns\r\nand a line", "M\tT\r", "ZX\n00\t42").status);
    const std::vector<std::string> lines = test::CrLfLines(ReadBytes(path));
    ASSERT_EQ(lines.size(), 2u);
    for (const std::string& line : lines) {
        EXPECT_EQ(test::FieldCount(line), 10u) << line;  // the comment's TAB is a blank
        const auto r = records::RecordParse(line, kUnits, kDivisors, "ZX 00 42", "MT");
        EXPECT_EQ(r.comment, "two columns  and a line");
        EXPECT_TRUE(r.unitsQuestionable);  // "M T " is no unit of the list
        EXPECT_NE(line.find("\tM T \t"), std::string::npos) << line;
        EXPECT_NE(line.find("\tZX 00 42\t"), std::string::npos) << line;
    }
}

TEST_F(RecordFile, MissingFileIsNotCreatedAndIsReportedWithTheSystemsReason) {
    const auto gone = folder / "gone.txt";
    const Block k = MakeBlock(0, 3);
    const records::RecordWritten w = records::Record(gone, 25, k.times, 0, k.b, k.bx, k.by, k.bz, "MT", kSerial, "");
    EXPECT_TRUE(w.error.status);
    EXPECT_EQ(w.error.code, sys::kFileNotFound);
    EXPECT_EQ(w.error.source, "Open/Create/Replace File in Record: No such file or directory");
    EXPECT_TRUE(w.blockLeftOut);
    EXPECT_FALSE(std::filesystem::exists(gone));
}

TEST_F(RecordFile, OnlyRegularFilesAreRecordingFiles) {
    const auto fifo = folder / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const Block k = MakeBlock(0, 3);
    for (const std::filesystem::path& p : {folder.path(), fifo, std::filesystem::path("/dev/null")}) {
        EXPECT_EQ(records::Record(p, 25, k.times, 0, k.b, k.bx, k.by, k.bz, "MT", kSerial, "").error.code,
                  sys::kFileAccessDenied)
            << p;
        EXPECT_EQ(records::RecordFind({}, kRecordFindLastLine, p).error.code, sys::kFileAccessDenied) << p;
        EXPECT_EQ(records::RecordFind({}, 0, p).error.code, sys::kFileAccessDenied) << p;
        EXPECT_EQ(records::ReplayStep({}, p, 0, 0, kUnits, kDivisors, kSerial, "MT").error.code, sys::kFileAccessDenied)
            << p;
    }
}

TEST_F(RecordFile, FindOnSmallAndOddFiles) {
    const std::string header(kRecordHeaderLine);
    const std::string sample = "0\t1.000000\t1.000000\t1.000000\t1.000000\tMT\t25\tx\tZX-0042\t\r\n";
    const std::string sample1 = "1" + sample.substr(1);
    struct Case {
        const char* what;
        std::string bytes;
        uint32_t lastBlock, nextBlock;  // last-line mode
        int32_t blockZeroOffset;        // block mode, block 0; -1: not there, the file size
    } cases[] = {
        // An empty file and a file of the header alone hold no block: the first
        // block recorded is block 0, which writes the header.
        {"empty", "", 0, 0, 0},
        {"header only", header, 0, 0, 0},
        {"header and one line", header + sample, 0, 1, 65},
        {"no header", "5" + sample.substr(1), 5, 6, 0},
        {"lone CR and LF line ends", header + "3\tx\r0\tx\n", 0, 1, 69},
        {"last line without line end", header + sample + "12\tx", 12, 13, 65},
        // Lines without a number after the last block do not hide it.
        {"extra CR LF", header + sample + sample1 + "\r\n", 1, 2, 65},
        {"several empty lines", header + sample + sample1 + "\r\n\r\n\n\r\n", 1, 2, 65},
        {"a one-character last line", header + sample + sample1 + "x\r\n", 1, 2, 65},
        {"a one-character last line without line end", header + sample + sample1 + "x", 1, 2, 65},
        {"no final line end", header + sample + sample1.substr(0, sample1.size() - 2), 1, 2, 65},
        // A last line cut off within its number ("12<TAB>..." cut to "1") or of
        // digits alone holds no whole number: the block before it is the last.
        {"a last line cut off within its number", header + SampleLines(sample, 0, 12) + "1", 12, 13, 65},
        {"a last line of digits alone", header + SampleLines(sample, 0, 30) + "12\r\n", 30, 31, 65},
        {"64 KiB of empty lines after the last block",
         header + sample + sample1 + std::string(records::kMaxRecordLineBytes / 2, '\n') +
             std::string(records::kMaxRecordLineBytes / 4, '\r') + std::string(records::kMaxRecordLineBytes / 8, '\n') +
             std::string(records::kMaxRecordLineBytes / 16, '\r') +
             std::string(records::kMaxRecordLineBytes / 16, '\n'),
         1, 2, 65},
        {"the header and an empty line", header + "\r\n", 0, 0, -1},
        // A block number beyond 32 bits stays at the largest one instead of wrapping.
        {"huge number", header + "99999999999\tx\r\n", 4294967295u, 4294967295u, -1},
    };
    for (const Case& c : cases) {
        WriteBytes(path, c.bytes);
        const auto last = records::RecordFind({}, kRecordFindLastLine, path);
        EXPECT_FALSE(last.error.status) << c.what;
        EXPECT_EQ(last.lastBlock, c.lastBlock) << c.what;
        EXPECT_EQ(last.nextBlock, c.nextBlock) << c.what;
        EXPECT_EQ(last.offset, static_cast<int32_t>(c.bytes.size())) << c.what;
        const auto zero = records::RecordFind({}, 0, path);
        EXPECT_FALSE(zero.error.status) << c.what;
        EXPECT_EQ(zero.offset, c.blockZeroOffset < 0 ? static_cast<int32_t>(c.bytes.size()) : c.blockZeroOffset)
            << c.what;
    }

    // An incoming error: nothing is done, the file need not exist.
    const sys::ErrorRecord incoming{true, 42, "earlier"};
    const auto skipped = records::RecordFind(incoming, 0, folder / "gone.txt");
    EXPECT_EQ(skipped.error, incoming);
    EXPECT_EQ(skipped.offset, 0);
    EXPECT_EQ(skipped.lastBlock, 0u);

    // A last line longer than any line Record writes is refused, not searched for ever.
    WriteBytes(path, header + std::string(records::kMaxRecordLineBytes + 10, '7') + "\r\n");
    const auto tooLong = records::RecordFind({}, kRecordFindLastLine, path);
    EXPECT_TRUE(tooLong.error.status);
    EXPECT_EQ(tooLong.lastBlock, 0u);
    EXPECT_EQ(tooLong.offset, 0);
}

namespace {

// Block mode as a search line by line from the start gives it (lines end in CR LF
// here): where the first line after the header that carries `block` starts, and
// `block`; else the size and the last line's number.
std::pair<int32_t, uint32_t> FindLineByLine(const std::string& bytes, uint32_t block) {
    size_t start = bytes.find("\r\n") + 2;
    uint32_t last = 0;
    while (start < bytes.size()) {
        const bool digit = bytes[start] >= '0' && bytes[start] <= '9';
        last = sys::LeadingNumber(std::string_view(bytes).substr(start, 12));
        if (digit && last == block) return {static_cast<int32_t>(start), block};
        start = bytes.find("\r\n", start) + 2;
    }
    return {static_cast<int32_t>(bytes.size()), last};
}

// Where no line carries `block`, the later line as a search line by line from
// the start finds it: the first line after the header whose number, followed by a
// TAB, is larger, and that number; {-1, 0} when there is none or a line carries
// the block.
std::pair<int32_t, uint32_t> LaterLineByLine(const std::string& bytes, uint32_t block) {
    std::pair<int32_t, uint32_t> later{-1, 0};
    for (size_t start = bytes.find("\r\n") + 2; start < bytes.size(); start = bytes.find("\r\n", start) + 2) {
        const std::string_view line = std::string_view(bytes).substr(start, 12);
        const size_t digits = line.find_first_not_of("0123456789");
        if (digits == 0) continue;
        const uint32_t n = sys::LeadingNumber(line);
        if (n == block) return {-1, 0};
        if (n > block && later.first < 0 && digits != std::string_view::npos && line[digits] == '\t')
            later = {static_cast<int32_t>(start), n};
    }
    return later;
}

void ExpectFoundAsLineByLine(const records::RecordFindResult& found, const std::string& bytes, uint32_t block) {
    EXPECT_FALSE(found.error.status);
    const auto expected = FindLineByLine(bytes, block);
    EXPECT_EQ(found.offset, expected.first);
    EXPECT_EQ(found.lastBlock, expected.second);
    EXPECT_EQ(found.blockFound, expected.first < static_cast<int32_t>(bytes.size()));
    EXPECT_EQ(std::make_pair(found.laterOffset, found.laterBlock), LaterLineByLine(bytes, block));
}

// A recording as Record leaves it: the header, then blocks `first` to `last` of 1
// to 25 lines each, every 97th number missing (a block whose recording failed).
std::string Recording(uint32_t first, uint32_t last) {
    const std::string rest =
        "\t48.215000\t1.500000\t-2.250000\t48.150000\tMT\t25\t2024.05.17 08:03:07.000000000\tZX-0042\tc\r\n";
    std::string out;
    for (uint32_t n = first; n <= last; ++n) {
        if (n % 97 == 13) continue;
        const std::string line = std::to_string(n) + rest;
        for (uint32_t i = 0; i <= (n * 7) % 25; ++i) out += line;
    }
    return out;
}

}  // namespace

TEST_F(RecordFile, AFarBlockIsFoundReadingLittle) {
    // 10 MB of blocks 0 to 7999, with a line cut off within its number ("3" of
    // "3000<TAB>...") left by a recording that stopped, before block 3000. The
    // first pick reads the file once; every pick after it a few kilobytes.
    const std::string header(kRecordHeaderLine);
    const std::string bytes = header + Recording(0, 2999) + "3\r\n" + Recording(3000, 7999);
    WriteBytes(path, bytes);
    records::RecordOrder order;
    const int64_t learning = test::BytesReadSoFar();
    ExpectFoundAsLineByLine(records::RecordFind({}, 5000, path, {}, &order), bytes, 5000);
    EXPECT_LT(test::BytesReadSoFar() - learning, static_cast<int64_t>(bytes.size()) + 64 * 1024);
    for (uint32_t block : {0u, 1u, 3u, 13u, 2999u, 3000u, 3001u, 5000u, 7773u, 7998u, 7999u, 8000u, 999999u}) {
        SCOPED_TRACE(block);
        const int64_t before = test::BytesReadSoFar();
        const auto found = records::RecordFind({}, block, path, {}, &order);
        const int64_t read = test::BytesReadSoFar() - before;
        ExpectFoundAsLineByLine(found, bytes, block);
        EXPECT_LT(read, 64 * 1024);  // a search from the start reads up to 10 MB
    }
}

TEST_F(RecordFile, AHugeHeaderLineIsReadOnceAndAsksWhetherToGoOnWithinIt) {
    // A header line of 5 MiB, then blocks 0 to 299: the first pick reads the file
    // once, asking whether to go on after every MiB, within the header too; the
    // picks after it read a few kilobytes, however long the header.
    const std::string header = "Block\t" + std::string(5 << 20, 'h') + "\r\n";
    const std::string bytes = header + Recording(0, 299);
    WriteBytes(path, bytes);
    records::RecordOrder order;
    int calls = 0;
    const auto count = [&] { return ++calls > 0; };
    ExpectFoundAsLineByLine(records::RecordFind({}, 250, path, count, &order), bytes, 250);
    EXPECT_EQ(calls, static_cast<int>(bytes.size() >> 20));
    for (uint32_t block : {0u, 13u, 150u, 299u, 300u}) {
        SCOPED_TRACE(block);
        calls = 0;
        const int64_t before = test::BytesReadSoFar();
        ExpectFoundAsLineByLine(records::RecordFind({}, block, path, count, &order), bytes, block);
        EXPECT_LT(test::BytesReadSoFar() - before, 64 * 1024);
        EXPECT_EQ(calls, 0);
    }

    // A stop within the header ends the pick at once; the next pick reads on
    // from there, so that a press every second still lets the file be learnt.
    records::RecordOrder interrupted;
    int64_t before = test::BytesReadSoFar();
    const auto stopped = records::RecordFind(
        {}, 250, path, [] { return false; }, &interrupted);
    EXPECT_EQ(stopped.error,
              (sys::ErrorRecord{true, sys::kFileOtherFailure, "Read File+ (string) in RecordFind: stopped"}));
    EXPECT_EQ(std::make_pair(stopped.offset, stopped.lastBlock), std::make_pair(0, 0u));
    EXPECT_LT(test::BytesReadSoFar() - before, (1 << 20) + 128 * 1024);
    int pick = 0;
    for (; pick < 10; ++pick) {
        int allowed = 1;  // each pick is let read one MiB more
        const auto found = records::RecordFind(
            {}, 250, path, [&] { return allowed-- > 0; }, &interrupted);
        if (!found.error.status) {
            ExpectFoundAsLineByLine(found, bytes, 250);
            break;
        }
    }
    EXPECT_LT(pick, 10);
    EXPECT_LT(test::BytesReadSoFar() - before, static_cast<int64_t>(bytes.size()) + 256 * 1024);

    // A file changed since is learnt again: the block appended is found.
    const std::string longer = bytes + Recording(300, 300);
    WriteBytes(path, longer);
    ExpectFoundAsLineByLine(records::RecordFind({}, 300, path, {}, &order), longer, 300);
}

TEST_F(RecordFile, AFileWhoseNumbersFallIsSearchedLineByLine) {
    // Files left by faults of earlier versions, joined by hand, or put together:
    // the numbers start again, a block is recorded twice, they fall all the way.
    // Every block is found where a search from the start finds it first, with
    // what the search learnt of the file kept from one pick to the next or not.
    const std::string header(kRecordHeaderLine);
    std::string falling;
    for (uint32_t n = 2000; n-- > 0;) falling += Recording(n, n);
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<uint32_t> blocks;  // besides every 53rd up to 2000
    } cases[] = {
        // Block 13 is missing in every run (Recording leaves out every 97th).
        {"numbering started again at 0", header + Recording(0, 1999) + Recording(0, 99), {13, 50, 99, 100, 1999}},
        {"blocks recorded again", header + Recording(0, 1999) + Recording(1000, 1010), {1005, 1010, 1011}},
        {"numbers that fall", header + falling, {7, 1998, 1999}},
        {"a run that falls in the middle",
         header + Recording(0, 9) + Recording(50, 59) + Recording(20, 40) + Recording(62, 500),
         {9, 10, 19, 20, 40, 41, 49, 50, 55, 59, 60, 61, 62, 500}},
        {"a recording joined to itself", header + Recording(0, 999) + Recording(0, 999), {1, 500, 998, 999, 1000}},
        {"two recordings joined", header + Recording(0, 499) + header + Recording(0, 299), {1, 299, 300, 499, 500}},
        {"a fall only at the end", header + Recording(0, 999) + Recording(998, 998), {997, 998, 999}},
        {"a fall only at the start", header + Recording(5, 5) + Recording(0, 999), {0, 4, 5, 6, 999}},
    };
    for (const Case& c : cases) {
        WriteBytes(path, c.bytes);
        records::RecordOrder kept;
        std::vector<uint32_t> blocks = c.blocks;
        for (uint32_t block = 0; block <= 2000; block += 53) blocks.push_back(block);
        for (uint32_t block : blocks) {
            SCOPED_TRACE(std::string(c.what) + ", block " + std::to_string(block));
            ExpectFoundAsLineByLine(records::RecordFind({}, block, path, {}, &kept), c.bytes, block);
        }
        ExpectFoundAsLineByLine(records::RecordFind({}, c.blocks.front(), path), c.bytes, c.blocks.front());
    }
}

TEST_F(RecordFile, ALineByLineSearchAsksWhetherToGoOnAfterEveryMegabyte) {
    // The search line by line is the one that may read a large file: it lets the
    // caller handle window messages, and ends when told to stop.
    const std::string bytes = std::string(kRecordHeaderLine) + Recording(0, 4999) + Recording(0, 99);
    WriteBytes(path, bytes);
    records::RecordOrder order;
    ASSERT_FALSE(records::RecordFind({}, 0, path, {}, &order).error.status);  // learns the file
    int calls = 0;
    const auto goOn = records::RecordFind(
        {}, 4998, path, [&] { return ++calls > 0; }, &order);
    EXPECT_FALSE(goOn.error.status);
    EXPECT_EQ(std::make_pair(goOn.offset, goOn.lastBlock), FindLineByLine(bytes, 4998));
    EXPECT_EQ(calls, static_cast<int>((goOn.offset - kRecordHeaderLine.size()) >> 20));

    calls = 0;
    const int64_t before = test::BytesReadSoFar();
    const auto stopped = records::RecordFind(
        {}, 4998, path, [&] { return ++calls < 2; }, &order);
    EXPECT_LT(test::BytesReadSoFar() - before, 3 << 20);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(stopped.error,
              (sys::ErrorRecord{true, sys::kFileOtherFailure, "Read File+ (string) in RecordFind: stopped"}));
    EXPECT_EQ(stopped.offset, 0);
    EXPECT_EQ(stopped.lastBlock, 0u);
}

TEST_F(RecordFile, LinesWithoutABlockAtTheEndAreBoundAlikeForRecordingAndReplay) {
    // Blocks 0 to 99, then lines without a block: up to kMaxBytesAfterLastBlock of
    // them the last block is found and a pick is bisected; one byte more and the
    // last-line mode refuses the file while the bisection leaves the pick to the
    // search line by line, which still finds the block.
    const std::string blocks = std::string(kRecordHeaderLine) + Recording(0, 99);
    for (int64_t after : {records::kMaxBytesAfterLastBlock, records::kMaxBytesAfterLastBlock + 1}) {
        SCOPED_TRACE(after);
        const std::string bytes = blocks + std::string(static_cast<size_t>(after - 2), 'x') + "\r\n";
        WriteBytes(path, bytes);
        const bool within = after <= records::kMaxBytesAfterLastBlock;
        const auto last = records::RecordFind({}, kRecordFindLastLine, path);
        EXPECT_EQ(last.error.status, !within);
        EXPECT_EQ(last.lastBlock, within ? 99u : 0u);

        sys::ErrorRecord e;
        sys::RegularFile file = sys::RegularFile::Open(path, sys::FileAccess::Read, "test", e);
        ASSERT_FALSE(e.status);
        const auto bisected = records::BisectForBlock(file, 50, static_cast<int64_t>(kRecordHeaderLine.size()), "test");
        EXPECT_EQ(bisected.outcome,
                  within ? records::BlockSearchOutcome::kFound : records::BlockSearchOutcome::kUnsure);
        (void)file.close("test");
        ExpectFoundAsLineByLine(records::RecordFind({}, 50, path), bytes, 50);
    }
}

TEST_F(RecordFile, TheLongestLineIsReadBackwardsAndOneByteMoreIsRefused) {
    // The last line, of 65535, 65536 and 65537 bytes (line end excluded).
    const std::string header(kRecordHeaderLine);
    for (size_t length :
         {records::kMaxRecordLineBytes - 1, records::kMaxRecordLineBytes, records::kMaxRecordLineBytes + 1}) {
        SCOPED_TRACE(length);
        WriteBytes(path, header + "0\tx\r\n" + "7\t" + std::string(length - 2, 'c') + "\r\n");
        const auto last = records::RecordFind({}, kRecordFindLastLine, path);
        const bool fits = length <= records::kMaxRecordLineBytes;
        EXPECT_EQ(last.error.status, !fits);
        EXPECT_EQ(last.error.code, fits ? 0 : sys::kFileOutOfMemory);
        EXPECT_EQ(last.lastBlock, fits ? 7u : 0u);
    }
}

TEST_F(RecordFile, OnlyTheNumberOfAnOverLongLineAfterABlockIsRead) {
    // Block 0 of three lines, then a line over the line limit: when it belongs to
    // another block (or to none) block 0 plays; when it is one of block 0's own
    // lines it is the documented error.
    const std::string header(kRecordHeaderLine);
    const std::string block0 = "0\t1\t1\t1\t1\tMT\t25\tx\tZX-0042\t\r\n";
    const std::string longText(records::kMaxRecordLineBytes + 100, 'c');
    struct Case {
        const char* what;
        std::string next;  // the line after block 0
        bool error;
    } cases[] = {
        {"block 1's line", "1\t" + longText + "\r\n2\t1\t1\t1\t1\tMT\t25\tx\tZX-0042\t\r\n", false},
        {"a line without a number, last in the file", longText, false},
        {"digits beyond the limit", std::string(records::kMaxRecordLineBytes + 100, '7') + "\r\n", false},
        {"a line of block 0", "0\t" + longText + "\r\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(path, header + block0 + block0 + block0 + c.next);
        const auto block = records::ReplayStep({}, path, 65, 0, kUnits, kDivisors, kSerial, "MT");
        EXPECT_EQ(block.error.status, c.error) << block.error.source;
        EXPECT_EQ(block.b.size(), 3u);
        EXPECT_EQ(block.position, c.error ? -1 : static_cast<int32_t>(header.size() + 3 * block0.size()));
        if (c.error) {
            EXPECT_EQ(block.error.code, sys::kFileOutOfMemory);
        }
    }
}

TEST_F(RecordFile, TheFileStopsGrowingAt2GB) {
    // A sparse file just below the limit: the block's first line still fits.
    ASSERT_EQ(::truncate(path.c_str(), records::kMaxRecordingFileBytes - 200), 0);
    const Block k = MakeBlock(0, 3);
    const sys::ErrorRecord e = RecordBlock(path, 0, k);
    EXPECT_TRUE(e.status);
    EXPECT_EQ(e.code, sys::kFileOtherFailure);
    // The block does not fit whole: nothing of it stays.
    EXPECT_EQ(static_cast<int64_t>(std::filesystem::file_size(path)), records::kMaxRecordingFileBytes - 200);

    // A larger file is not read.
    ASSERT_EQ(::truncate(path.c_str(), records::kMaxRecordingFileBytes + 1), 0);
    EXPECT_EQ(records::RecordFind({}, kRecordFindLastLine, path).error.code, sys::kFileOutOfMemory);
    EXPECT_EQ(records::RecordFind({}, 3, path).error.code, sys::kFileOutOfMemory);
    EXPECT_EQ(records::ReplayStep({}, path, 0, 0, kUnits, kDivisors, kSerial, "MT").error.code, sys::kFileOutOfMemory);
}

TEST_F(RecordFile, AFailedWriteLeavesOnlyWholeBlocksAndTellsTheSystemsReason) {
    // Blocks 0 and 1 are in the file; block 2 of four lines meets a disk that
    // fills, or a write that fails, at every point of the block.
    ASSERT_FALSE(RecordBlock(path, 0, MakeBlock(0, 4)).status);
    ASSERT_FALSE(RecordBlock(path, 1, MakeBlock(1, 4)).status);
    const std::string before = ReadBytes(path);
    const int64_t line = static_cast<int64_t>(test::CrLfLines(before)[1].size() + 2);
    struct Case {
        const char* what;
        int64_t room;
        int errnum;
        int cutErrnum;
        const char* reason;
    } cases[] = {
        {"no room at all", 0, ENOSPC, 0, "No space left on device"},
        {"room within the first line", line / 2, ENOSPC, 0, "No space left on device"},
        {"room for two lines", 2 * line, ENOSPC, 0, "No space left on device"},
        {"room within the last line", 4 * line - 3, ENOSPC, 0, "No space left on device"},
        {"an I/O error after a line", line, EIO, 0, "Input/output error"},
        {"the file made too large for the process", line + 5, EFBIG, 0, "File too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(path, before);
        test::FillingDisk disk;
        disk.room = c.room;
        disk.errnum = c.errnum;
        const Block k = MakeBlock(2, 4);
        const records::RecordWritten w =
            records::Record(path, 25, k.times, 2, k.b, k.bx, k.by, k.bz, "MT", kSerial, "first run", &disk);
        EXPECT_TRUE(w.error.status);
        EXPECT_EQ(w.error.source, std::string("Write File+ (string) in Record: ") + c.reason);
        EXPECT_TRUE(w.blockLeftOut);
        EXPECT_FALSE(w.cutError.status);
        EXPECT_EQ(disk.failedWrites, 1u) << "the lines after a failed one are not tried";
        EXPECT_EQ(ReadBytes(path), before);  // blocks 0 and 1, whole, and nothing of block 2
    }

    // Block 0 on an empty file: not even its header stays.
    WriteBytes(path, "");
    test::FillingDisk small;
    small.room = static_cast<int64_t>(kRecordHeaderLine.size()) + line / 2;
    const Block k = MakeBlock(0, 4);
    EXPECT_TRUE(
        records::Record(path, 25, k.times, 0, k.b, k.bx, k.by, k.bz, "MT", kSerial, "first run", &small).blockLeftOut);
    EXPECT_EQ(ReadBytes(path), "");
}

TEST_F(RecordFile, AFileThatCannotBeCutBackSaysSoAndKeepsItsWholeBlocksFirst) {
    ASSERT_FALSE(RecordBlock(path, 0, MakeBlock(0, 4)).status);
    const std::string before = ReadBytes(path);
    const int64_t line = static_cast<int64_t>(test::CrLfLines(before)[1].size() + 2);
    test::FillingDisk disk;
    disk.room = line + line / 2;
    disk.cutErrnum = EIO;
    const Block k = MakeBlock(1, 4);
    const records::RecordWritten w =
        records::Record(path, 25, k.times, 1, k.b, k.bx, k.by, k.bz, "MT", kSerial, "first run", &disk);
    EXPECT_EQ(w.error.source, "Write File+ (string) in Record: No space left on device");
    EXPECT_FALSE(w.blockLeftOut);
    EXPECT_EQ(w.cutError.source, "Set File Size in Record: Input/output error");
    // Block 0 whole, then one whole line of block 1: the append's own fragment
    // cut failed as well, so the half line written after it stays.
    const std::string after = ReadBytes(path);
    EXPECT_EQ(after.compare(0, before.size(), before), 0);
    EXPECT_EQ(after.size(), before.size() + static_cast<size_t>(line + line / 2));
}

TEST(BlockTime, StampsFollowTheSamplePeriod) {
    const sys::TimeStamp start = sys::FromUnix(1715932987, 250000000);
    const auto stamps = records::BlockTimeStamps(25, start, 0.04);
    ASSERT_EQ(stamps.size(), 25u);
    EXPECT_EQ(stamps[0], start);
    EXPECT_NEAR(sys::DiffSeconds(stamps[24], start), 0.96, 1e-12);
    EXPECT_TRUE(records::BlockTimeStamps(0, start, 0.04).empty());
}
