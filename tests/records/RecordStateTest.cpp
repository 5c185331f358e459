// "UI: Record" and the recording part of FinishInit on the main panel.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <string>
#include <vector>

#include "platform/system/Files.h"
#include "records/FinishInit.h"
#include "records/RecordFind.h"
#include "records/RecordParse.h"
#include "records/RecordPass.h"
#include "records/RecordingFile.h"
#include "records/ReplayPass.h"
#include "screen/InstrumentControls.h"
#include "screen/MainPanelControls.h"
#include "support/AllocationWatch.h"
#include "support/FilePageFixture.h"
#include "support/FillingDisk.h"
#include "support/RecordedLines.h"
#include "support/StatePrinting.h"
#include "support/TestFolders.h"

using namespace hm;
using S = mainroutine::UIState;
using mainroutine::StateQueue;
using test::FilePageFixture;
namespace ctl = screen::ctl;

namespace {

// Reads the upper end of a slide's scale, which the block tests compare with the range expected
// after recording or start-up.
double SlideMaximum(const panel::Panel& p, std::string_view slide) { return p.control(slide).scale.maximum; }

// Returns the raw disabled state, which the tests compare with panel::kEnabled or
// panel::kDisabledGreyed.
uint8_t DisabledOf(const panel::Panel& p, std::string_view label) { return p.control(label).disabled; }

// The label and new value of each pending value change, leaving the queue as it was.
std::vector<std::pair<std::string, uint32_t>> PendingBlockEvents(panel::Panel& p) {
    std::vector<std::pair<std::string, uint32_t>> out;
    // The count is taken once, so only events already queued at the call are read, each with
    // waitForEvent(0).
    const size_t n = p.pendingEvents();
    for (size_t i = 0; i < n; ++i) {
        const panel::Event e = p.waitForEvent(0);
        const uint32_t* v = panel::ValueAs<uint32_t>(e.newValue);
        // A new value that is not a uint32_t still adds a pair with a fixed number, so an
        // unexpected kind of event makes the vector comparison fail instead of dropping out.
        out.emplace_back(e.label, v ? *v : 0xDEADu);
    }
    return out;
}

}  // namespace

// Three cases: block 0 brings the header first, block 9 leaves the slide maximum at 10, and block
// 25 raises it to 25. The lamp is expected to follow TrigContinuous, while Record stays on either
// way.
TEST(RecordState, BlockGoesToTheFileInTheShownUnitAndTheCountersAdvance) {
    struct Case {
        uint32_t curBlock;
        bool trigContinuous;
        double slideMaximum;
    } cases[] = {{0, true, 10}, {9, false, 10}, {25, true, 25}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.curBlock);
        FilePageFixture f;
        panel::Panel& p = f.panel();
        f.useNewFile();
        config::ZorvixConfig config;
        config.TrigContinuous = c.trigContinuous;
        p.set(ctl::ZorvixConfig, config);
        p.set(ctl::CurBlock, c.curBlock);
        p.set(ctl::RecordComment, std::string("near the magnet"));
        p.set(ctl::Record, true);
        p.set(ctl::RecordLight, true);
        // 25 samples 0.04 s apart. The 31 passed to putBlock is the value expected right after the
        // unit in every line ("\tMT\t31\t").
        const FilePageFixture::Block k = FilePageFixture::MakeBlock(c.curBlock, 25, 0.04);
        f.putBlock(k, 31);

        // An empty StateQueue means the block was written without asking for another UI state.
        // CurBlock moves to the next number and EndingBlockSlide to the block just written, e.g. 9
        // gives 10 and 9.
        EXPECT_EQ(records::RecordMeasuredBlock(*f.ctx), StateQueue{});
        EXPECT_EQ(p.get(ctl::CurBlock), c.curBlock + 1);
        EXPECT_EQ(p.get(ctl::EndingBlockSlide), c.curBlock);
        EXPECT_EQ(SlideMaximum(p, ctl::StartingBlockSlide.label), c.slideMaximum);
        EXPECT_EQ(SlideMaximum(p, ctl::EndingBlockSlide.label), c.slideMaximum);
        EXPECT_EQ(p.get(ctl::RecordLight), c.trigContinuous);
        EXPECT_TRUE(p.get(ctl::Record));
        // Exactly one change is left pending: "Ending block" with the number just written.
        EXPECT_EQ(PendingBlockEvents(p), (std::vector<std::pair<std::string, uint32_t>>{{"Ending block", c.curBlock}}));

        const std::vector<std::string> lines = test::CrLfLines(test::ReadBytes(f.file));
        // Block 0 starts with the header line, any other block without it.
        const size_t first = c.curBlock == 0 ? 1 : 0;
        // If the header were written for blocks after 0 as well, the 9 and 25 cases would hold 26
        // lines and stop here.
        ASSERT_EQ(lines.size(), first + 25);
        if (first) {
            EXPECT_EQ(lines[0] + "\r\n", records::kRecordHeaderLine);
        }
        for (size_t i = 0; i < 25; ++i) {
            const std::string& line = lines[first + i];
            // Ten TAB-separated fields, the layout RecordParse reads: block, B, Bx, By, Bz, unit,
            // temperature, timestamp, serial and comment.
            ASSERT_EQ(test::FieldCount(line), 10u);
            EXPECT_EQ(line.substr(0, line.find('\t')), std::to_string(c.curBlock));
            EXPECT_NE(line.find("\tMT\t31\t"), std::string::npos) << line;
            EXPECT_NE(line.find("\tZX-0042\tnear the magnet"), std::string::npos) << line;
            // Reading the line back with the fixture's units, divisors and serial, with "MT"
            // selected, must give microtesla values and no questionable-units flag.
            const auto r = records::RecordParse(line, FilePageFixture::kUnits, FilePageFixture::kDivisors,
                                                FilePageFixture::kSerial, "MT");
            EXPECT_FALSE(r.unitsQuestionable);
            // Written in millitesla with six significant digits: back in microtesla within that.
            EXPECT_NEAR(r.bx, k.bx[i], 5e-7 * 1000 * std::fabs(k.bx[i] / 1000) + 1e-9);
            EXPECT_NEAR(r.b, k.b[i], 5e-6 * std::fabs(k.b[i]));
            EXPECT_NEAR(r.bz, k.bz[i], 5e-6 * std::fabs(k.bz[i]));
            // Sample i at the start plus i periods: 0 .. 0.96 s.
            EXPECT_NEAR(sys::DiffSeconds(r.timestamp, k.start), 0.04 * static_cast<double>(i), 1e-9);
        }
    }
}

// Two blocks of 3 samples give 1 header + 3 + 3 = 7 lines. lines[1] opens block 0 and lines[6]
// closes block 1, and one header in all shows block 1 added none.
TEST(RecordState, BlockZeroOfAJustCreatedFileWritesTheHeader) {
    // "Cur. Block" 0 comes from choosing a new file or one without sample lines.
    FilePageFixture f;
    f.useNewFile();
    f.putBlock(FilePageFixture::MakeBlock(0, 3));
    EXPECT_EQ(records::RecordMeasuredBlock(*f.ctx), StateQueue{});
    f.putBlock(FilePageFixture::MakeBlock(1, 3));
    EXPECT_EQ(records::RecordMeasuredBlock(*f.ctx), StateQueue{});
    const std::vector<std::string> lines = test::CrLfLines(test::ReadBytes(f.file));
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0] + "\r\n", records::kRecordHeaderLine);
    EXPECT_EQ(lines[1][0], '0');
    EXPECT_EQ(lines[6][0], '1');
    EXPECT_EQ(std::count(lines.begin(), lines.end(), lines[0]), 1);
}

// Each TAB, CR and LF in the serial, the chosen unit and the comment becomes one space. So
// "ZX\t00\r42" is written as "ZX 00 42", and the comment's CR LF as two spaces.
TEST(RecordState, LineBreaksAndTabsInTheTextsNeverBreakALine) {
    FilePageFixture f;
    panel::Panel& p = f.panel();
    f.useNewFile();
    p.setItems(ctl::SerialNo.label, {"ZX\t00\r42"});
    p.setItems(ctl::UnitsNum.label, {"T", "M\nT"});
    // Selects item 1, "M\nT", as the unit written into every line.
    p.set(ctl::UnitsNum, uint8_t{1});
    p.set(ctl::RecordComment, std::string("first\r\nsecond\rthird\nfourth\tfifth"));
    f.putBlock(FilePageFixture::MakeBlock(0, 4));
    EXPECT_EQ(records::RecordMeasuredBlock(*f.ctx), StateQueue{});
    const std::vector<std::string> lines = test::CrLfLines(test::ReadBytes(f.file));
    // The header plus the 4 samples of block 0. Any line break left inside a text would raise this
    // count.
    ASSERT_EQ(lines.size(), 5u);
    for (size_t i = 1; i < lines.size(); ++i) {
        // The comment's TAB is a blank like the others: ten fields, the comment last.
        EXPECT_EQ(test::FieldCount(lines[i]), 10u) << lines[i];
        EXPECT_NE(lines[i].find("\tM T\t"), std::string::npos);
        EXPECT_NE(lines[i].find("\tZX 00 42\tfirst  second third fourth fifth"), std::string::npos) << lines[i];
    }
}

// Five ways the write of block 4 can fail after blocks 0 to 3 went through. Each expects the same
// message layout with the failing call and the system reason, plus a text on what became of block
// 4.
TEST(RecordState, AFailedWriteIsToldWithTheFileAndItsReasonAndTheFileKeepsWholeBlocks) {
    enum class Fault { Removed, ReadOnly, FileSizeLimit, DiskFull, CutFails };
    struct Case {
        Fault fault;
        const char* source;
        const char* blockText;  // what the message says of block 4
    } cases[] = {
        {Fault::Removed, "Open/Create/Replace File in Record: No such file or directory",
         "Block 4 is not in the file."},
        {Fault::ReadOnly, "Open/Create/Replace File in Record: Permission denied", "Block 4 is not in the file."},
        {Fault::FileSizeLimit, "Write File+ (string) in Record: File too large",
         "Block 4 is not in the file;\nthe blocks before it are whole."},
        {Fault::DiskFull, "Write File+ (string) in Record: No space left on device",
         "Block 4 is not in the file;\nthe blocks before it are whole."},
        {Fault::CutFails, "Write File+ (string) in Record: No space left on device",
         "Block 4 is cut short in the file:\nSet File Size in Record: Input/output error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        FilePageFixture f;
        panel::Panel& p = f.panel();
        f.useNewFile();
        config::ZorvixConfig config;
        config.TrigContinuous = true;
        p.set(ctl::ZorvixConfig, config);
        p.set(ctl::RecordComment, std::string("bench 3"));
        p.set(ctl::Record, true);
        p.set(ctl::RecordLight, true);
        for (uint32_t block = 0; block < 4; ++block) {
            f.putBlock(FilePageFixture::MakeBlock(block, 8));
            ASSERT_EQ(records::RecordMeasuredBlock(*f.ctx), StateQueue{});
        }
        const std::string before = test::ReadBytes(f.file);
        // The length of one sample line: lines[0] is the header, and the +2 puts back the CR LF
        // that CrLfLines drops, as the header comparisons show.
        const auto lineBytes = static_cast<int64_t>(test::CrLfLines(before)[1].size() + 2);
        f.putBlock(FilePageFixture::MakeBlock(4, 8));
        // Clears the events of the four good blocks, so PendingBlockEvents later sees only what
        // the failing call left.
        p.discardEvents();

        rlimit old{};
        // Kept so that SIGXFSZ handling can be put back after the size-limit case.
        auto oldHandler = SIG_DFL;
        std::unique_ptr<test::AsOrdinaryUser> user;
        test::FillingDisk disk;
        switch (c.fault) {
            case Fault::Removed: std::filesystem::remove(f.file); break;
            case Fault::ReadOnly:
                // Readable by everyone, written by no one, in a folder open to all.
                std::filesystem::permissions(f.file, std::filesystem::perms::owner_read |
                                                         std::filesystem::perms::group_read |
                                                         std::filesystem::perms::others_read);
                std::filesystem::permissions(f.folder.path(), std::filesystem::perms::all);
                user = std::make_unique<test::AsOrdinaryUser>();
                // Without an ordinary user the read-only file might still be written, and the case
                // could not show "Permission denied".
                ASSERT_TRUE(user->ok());
                break;
            case Fault::FileSizeLimit: {
                ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
                // With SIGXFSZ ignored, a write past RLIMIT_FSIZE fails with EFBIG ("File too
                // large") instead of ending the test process.
                oldHandler = std::signal(SIGXFSZ, SIG_IGN);
                rlimit limit = old;
                // The limit leaves room for one and a half sample lines past the four blocks, so
                // block 4's 8 lines stop partway through the second.
                limit.rlim_cur = before.size() + 3 * static_cast<size_t>(lineBytes) / 2;
                ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
                break;
            }
            // Room for two sample lines and 7 bytes, so block 4 runs out of space on its third
            // line.
            case Fault::DiskFull: disk.room = 2 * lineBytes + 7; break;
            case Fault::CutFails:
                disk.room = 2 * lineBytes + 7;
                // The cut back to the old size fails too, with EIO, so part of block 4 stays in
                // the file. That is why CurBlock and the ending slide then move on.
                disk.cutErrnum = EIO;
                break;
        }
        // The FillingDisk is installed in every case, though only the last two set its room or
        // cutErrnum.
        f.runtime.setFileWrites(&disk);
        const StateQueue states = records::RecordMeasuredBlock(*f.ctx);
        if (c.fault == Fault::FileSizeLimit) {
            ::setrlimit(RLIMIT_FSIZE, &old);
            std::signal(SIGXFSZ, oldHandler);
        }
        // Back to the test's own user before the file is read, and the runtime writes directly
        // again.
        user.reset();
        f.runtime.setFileWrites(nullptr);

        // Told until the user closes it; the instrument is left alone.
        EXPECT_EQ(states, (StateQueue{S::Message}));
        // Title, path, the failing call with its system reason, then that recording is off and
        // what happened to block 4.
        EXPECT_EQ(p.get(ctl::Message), "Could not write Record file\n" + f.file.string() + ":\n\n" + c.source +
                                           "\n\nRecording is off.\n" + c.blockText);
        EXPECT_EQ(p.get(ctl::MessageT1), "");  // shown even when the same text was shown before
        EXPECT_EQ(p.get(ctl::ErrorOut).source, c.source);
        EXPECT_FALSE(p.get(ctl::Record));
        EXPECT_FALSE(p.get(ctl::RecordLight));
        // The file stays chosen with its comment; a block left out uses up no number.
        EXPECT_EQ(p.get(ctl::RecordFile), f.file.string());
        EXPECT_EQ(p.get(ctl::RecordComment), "bench 3");
        const bool cut = c.fault == Fault::CutFails;
        // A block cut short is partly in the file, so its number counts as used: CurBlock 5,
        // ending 4 and one event. When the file kept whole blocks, it is 4, 3 and no event.
        EXPECT_EQ(p.get(ctl::CurBlock), cut ? 5u : 4u);
        EXPECT_EQ(p.get(ctl::EndingBlockSlide), cut ? 4u : 3u);
        EXPECT_EQ(PendingBlockEvents(p).size(), cut ? 1u : 0u);
        EXPECT_TRUE(f.services.messages.empty());
        if (c.fault == Fault::Removed) {
            EXPECT_FALSE(std::filesystem::exists(f.file)) << "Record never creates the file";
        } else if (cut) {
            // Only the bytes of blocks 0 to 3 are compared, since the start of block 4 stays after
            // them.
            EXPECT_EQ(test::ReadBytes(f.file).compare(0, before.size(), before), 0);
        } else {
            EXPECT_EQ(test::ReadBytes(f.file), before);
        }
    }
}

TEST(RecordState, SecondBlockAllocatesNoBlockSizedBuffer) {
    FilePageFixture f;
    f.useNewFile();
    // 2048 samples 0.5 ms apart. The first block may allocate whatever it needs.
    f.putBlock(FilePageFixture::MakeBlock(0, 2048, 0.0005));
    EXPECT_EQ(records::RecordMeasuredBlock(*f.ctx), StateQueue{});
    f.putBlock(FilePageFixture::MakeBlock(1, 2048, 0.0005));
    f.panel().discardEvents();
    // The watch is reset after putBlock and discardEvents, so only allocations inside the second
    // RecordMeasuredBlock count.
    test::ResetAllocationWatch();
    EXPECT_EQ(records::RecordMeasuredBlock(*f.ctx), StateQueue{});
    // The bound is 2048 doubles, 16384 bytes: the second block must get by without a buffer the
    // size of a sample array.
    EXPECT_LT(test::LargestAllocation(), 2048u * sizeof(double));
}

TEST(RecordResult, LampFollowsContinuousTriggeringOrGoesOffOnError) {
    FilePageFixture f;
    panel::Panel& p = f.panel();
    p.set(ctl::Record, true);
    p.set(ctl::RecordFile, std::string("/data/run.txt"));
    // With an empty outcome, the lamp is just the last argument and Record stays on. The 3 is the
    // block number a message would name.
    EXPECT_TRUE(records::RecordResult(p, {}, 3, true).lamp);
    EXPECT_FALSE(records::RecordResult(p, {}, 3, false).lamp);
    EXPECT_TRUE(p.get(ctl::Record));
    const sys::ErrorRecord error{true, 6, "Write File+ (string) in Record: No space left on device"};
    // With an error the lamp goes off even though continuous triggering is passed. Record is
    // switched off and Message is queued, naming block 3 as not in the file.
    const records::RecordResultOut failed = records::RecordResult(p, {error, true, {}, true}, 3, true);
    EXPECT_FALSE(failed.lamp);
    EXPECT_EQ(failed.states, (StateQueue{S::Message}));
    EXPECT_EQ(p.get(ctl::ErrorOut), error);
    EXPECT_FALSE(p.get(ctl::Record));
    EXPECT_EQ(p.get(ctl::Message), "Could not write Record file\n/data/run.txt:\n\n" + error.source +
                                       "\n\nRecording is off.\nBlock 3 is not in the file;\n"
                                       "the blocks before it are whole.");
}

// ---- FinishInit: the "File" page at start -------------------------------------

namespace {

// One sample line per block from fromBlock to toBlock inclusive, all with the same values and an
// empty comment as the last field.
std::string SampleLines(uint32_t fromBlock, uint32_t toBlock) {
    std::string out;
    for (uint32_t b = fromBlock; b <= toBlock; ++b)
        out += std::to_string(b) + "\t1.000000\t0.5\t0.5\t0.5\tMT\t25\t2024.05.17 08:03:07.500000000\tZX-0042\t\r\n";
    return out;
}

}  // namespace

// A readable stored file sets CurBlock to one past its last block and the ending slide to that
// block. For example, last block 3 gives 4, 3 and slide maximum 10, and last block 41 gives 42, 41
// and 41. A partial "1" after block 12 is not a block, so CurBlock is 13.
TEST(FinishInitRecording, TheStoredFileSetsTheFilePage) {
    const std::string header(records::kRecordHeaderLine);
    struct Case {
        const char* what;
        std::string contents;  // "-": no file; "/": a folder
        bool setPath;
        bool usable;
        uint32_t curBlock, ending;
        double slideMaximum;
        const char* reason;  // the system's reason the message names; nullptr: no message
    } cases[] = {
        {"last block 41", header + SampleLines(0, 41), true, true, 42, 41, 41, nullptr},
        {"last block 3", header + SampleLines(0, 3), true, true, 4, 3, 10, nullptr},
        {"a last line cut off within its number", header + SampleLines(0, 12) + "1", true, true, 13, 12, 12, nullptr},
        {"empty file", "", true, true, 0, 0, 10, nullptr},
        {"the header alone", header, true, true, 0, 0, 10, nullptr},
        {"no stored file", "", false, false, 0, 0, 10, nullptr},
        // A stored file that no longer opens is not used, and the user is told why.
        {"file gone", "-", true, false, 0, 0, 10, "No such file or directory"},
        {"a folder", "/", true, false, 0, 0, 10, "not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FilePageFixture f;
        panel::Panel& p = f.panel();
        // "/" puts a folder where the file would be, and "-" creates nothing. Both still store
        // that path in RecordFile.
        if (c.contents == "/")
            std::filesystem::create_directory(f.file);
        else if (c.contents != "-")
            test::WriteBytes(f.file, c.contents);
        p.set(ctl::RecordFile, c.setPath ? f.file.string() : std::string());
        p.set(ctl::RecordComment, std::string("kept?"));
        // Recording and review were on before an instrument error brought the
        // start-up round again.
        p.set(ctl::Record, true);
        p.set(ctl::RecordLight, true);
        p.set(ctl::Review, true);
        // A non-red on-colour, so the test can see an unusable file turn RateFile red.
        p.edit(ctl::RateFile.label).onColour = 0xFFFF;
        p.set(ctl::ErrorOut, sys::ErrorRecord{true, 5, "earlier"});
        p.set(ctl::Failed, true);

        // These three states come in every case. Message is added only when there is a reason to
        // tell.
        StateQueue expected{S::ThermometerDisplay, S::ClearPlot, S::CloseMessage};
        if (c.reason) expected.push_back(S::Message);
        EXPECT_EQ(records::FinishInit(*f.ctx, 0), expected);
        EXPECT_FALSE(p.get(ctl::Failed));
        EXPECT_EQ(p.get(ctl::CurBlock), c.curBlock);
        EXPECT_EQ(p.get(ctl::EndingBlockSlide), c.ending);
        EXPECT_EQ(SlideMaximum(p, ctl::StartingBlockSlide.label), c.slideMaximum);
        EXPECT_EQ(SlideMaximum(p, ctl::EndingBlockSlide.label), c.slideMaximum);
        if (c.reason) {
            const std::string told = p.get(ctl::Message);
            // rfind at position 0 checks that the message begins with this title and path.
            EXPECT_EQ(told.rfind("Could not select Record file\n" + f.file.string() + ":\n\n", 0), 0u) << told;
            EXPECT_NE(told.find(c.reason), std::string::npos) << told;
            EXPECT_TRUE(p.get(ctl::ErrorOut).status);
        } else {
            EXPECT_EQ(p.get(ctl::ErrorOut), sys::ErrorRecord{});
        }
        // One pending "Ending block" change with the new end is expected whether or not the file
        // was usable.
        EXPECT_EQ(PendingBlockEvents(p), (std::vector<std::pair<std::string, uint32_t>>{{"Ending block", c.ending}}));
        for (std::string_view label : screen::kRecordControls)
            EXPECT_EQ(DisabledOf(p, label), c.usable ? panel::kEnabled : panel::kDisabledGreyed) << label;
        // Instrument controls are enabled in every case; only the record controls depend on the
        // file.
        for (std::string_view label : screen::kInitInstrumentControls)
            EXPECT_EQ(DisabledOf(p, label), panel::kEnabled) << label;
        EXPECT_EQ(p.get(ctl::RecordFile), c.usable ? f.file.string() : std::string());
        EXPECT_EQ(p.get(ctl::RecordComment), c.usable ? "kept?" : "");
        // Nothing stays switched on behind greyed buttons.
        EXPECT_EQ(p.get(ctl::Record), c.usable);
        EXPECT_EQ(p.get(ctl::RecordLight), c.usable);
        EXPECT_EQ(p.get(ctl::Review), c.usable);
        if (!c.usable) {
            EXPECT_EQ(p.control(ctl::RateFile.label).onColour, panel::kRed);
        }
        EXPECT_TRUE(f.services.messages.empty());
    }
}

TEST(FinishInitRecording, AFileThatCannotBeWrittenIsNotOfferedAndTheMessageSaysWhy) {
    FilePageFixture f;
    panel::Panel& p = f.panel();
    // Header and blocks 0 to 2, then read-only for everyone.
    test::WriteBytes(f.file, std::string(records::kRecordHeaderLine) + SampleLines(0, 2));
    std::filesystem::permissions(f.file, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                             std::filesystem::perms::others_read);
    std::filesystem::permissions(f.folder.path(), std::filesystem::perms::all);
    p.set(ctl::RecordFile, f.file.string());
    {
        // The ordinary user lasts only for this scope, so the checks after it run with the test's
        // own rights.
        test::AsOrdinaryUser user;
        ASSERT_TRUE(user.ok());
        // Readable, so only the open for writing turns it down.
        const auto found = records::RecordFind({}, records::kRecordFindLastLine, f.file);
        // Prints code and source if RecordFind fails, since the FinishInit outcome would then have
        // another cause.
        EXPECT_FALSE(found.error.status) << found.error.code << found.error.source;
        EXPECT_EQ(records::FinishInit(*f.ctx, 0),
                  (StateQueue{S::ThermometerDisplay, S::ClearPlot, S::CloseMessage, S::Message}));
    }
    EXPECT_EQ(p.get(ctl::RecordFile), "");
    EXPECT_EQ(DisabledOf(p, ctl::Record.label), panel::kDisabledGreyed);
    EXPECT_NE(p.get(ctl::Message).find(f.file.string() + ":\n\n"), std::string::npos);
    EXPECT_NE(p.get(ctl::Message).find("Permission denied"), std::string::npos) << p.get(ctl::Message);
}

TEST(FinishInitRecording, AFileThatCannotBeIndexedIsNotUsedAndTheMessageSaysWhy) {
    // A file that holds blocks but whose last block cannot be found would be
    // continued at block 0, with a second header: it is turned down like a file
    // that does not open, and the user is told why.
    const std::string blocks = std::string(records::kRecordHeaderLine) + SampleLines(0, 2);
    struct Case {
        const char* what;
        std::string contents;
        int64_t size;  // grown to this size as a sparse file when not 0
        const char* reason;
    } cases[] = {
        {"a last line over 64 KiB", blocks + "3\t" + std::string(records::kMaxRecordLineBytes + 10, 'c') + "\r\n", 0,
         "Read File+ (string) in RecordFind: line longer than 65536 bytes"},
        {"a file over 2 GB", blocks, records::kMaxRecordingFileBytes + 1,
         "Open/Create/Replace File in RecordFind: file larger than 2 GB"},
        {"more than 64 KiB of empty lines after the last block", blocks + std::string(65537, '\n'), 0,
         "Read File+ (string) in RecordFind: more than 65536 bytes of lines without a block at the end of the file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FilePageFixture f;
        panel::Panel& p = f.panel();
        test::WriteBytes(f.file, c.contents);
        if (c.size > 0) {
            // truncate grows the file to one byte past kMaxRecordingFileBytes without writing
            // data, so the size check is hit without storing that much.
            ASSERT_EQ(::truncate(f.file.c_str(), c.size), 0);
        }
        p.set(ctl::RecordFile, f.file.string());
        p.set(ctl::RecordComment, std::string("kept?"));
        p.set(ctl::Record, true);
        p.set(ctl::RecordLight, true);
        // CurBlock 7 is set beforehand, to show that a refused file brings it back to 0.
        p.set(ctl::CurBlock, uint32_t{7});

        // Code 206 takes the same path as 0 here: the start-up states plus Message.
        EXPECT_EQ(records::FinishInit(*f.ctx, 206),
                  (StateQueue{S::ThermometerDisplay, S::ClearPlot, S::CloseMessage, S::Message}));
        // The message is exactly title, path and error source, with nothing after the reason.
        EXPECT_EQ(p.get(ctl::Message), "Could not select Record file\n" + f.file.string() + ":\n\n" + c.reason);
        EXPECT_EQ(p.get(ctl::ErrorOut).source, c.reason);
        EXPECT_EQ(p.get(ctl::CurBlock), 0u);
        EXPECT_EQ(p.get(ctl::EndingBlock), 0u);
        EXPECT_FALSE(p.get(ctl::Record));
        EXPECT_FALSE(p.get(ctl::RecordLight));
        for (std::string_view label : screen::kRecordControls)
            EXPECT_EQ(DisabledOf(p, label), panel::kDisabledGreyed) << label;
        EXPECT_EQ(p.get(ctl::RecordFile), "");
        EXPECT_EQ(p.get(ctl::RecordComment), "");
        // The sparse case is not compared, since truncate itself changed that file.
        if (c.size == 0) {
            EXPECT_EQ(test::ReadBytes(f.file), c.contents);  // the file is left as it was
        }
    }
}

TEST(FinishInitRecording, WarningsCountAsSuccessAndOtherCodesChangeNothing) {
    // 204, 205 and 207 lead to the same first start-up state as 0.
    for (int32_t code : {204, 205, 207}) {
        FilePageFixture f;
        EXPECT_EQ(records::FinishInit(*f.ctx, code).front(), S::ThermometerDisplay) << code;
    }
    // Each of these codes queues only FailedToInitialize and leaves the block number, the Failed
    // flag, the chosen file and the event queue as they were.
    for (int32_t code : {-1073807339, 1, 203, 208}) {
        FilePageFixture f;
        panel::Panel& p = f.panel();
        f.useNewFile();
        p.set(ctl::CurBlock, uint32_t{12});
        p.set(ctl::Failed, true);
        EXPECT_EQ(records::FinishInit(*f.ctx, code), StateQueue{S::FailedToInitialize}) << code;
        EXPECT_EQ(p.get(ctl::CurBlock), 12u);
        EXPECT_TRUE(p.get(ctl::Failed));
        EXPECT_EQ(p.get(ctl::RecordFile), f.file.string());
        EXPECT_EQ(p.pendingEvents(), 0u);
    }
}

// ---- Recording into a file that holds something already ----------------------

namespace {

// Plays block `block` of the recording file as "UI: Replay" does after the user
// chose it: searched for by its number.
StateQueue ReplayBlock(FilePageFixture& f, uint32_t block) {
    panel::Panel& p = f.panel();
    p.set(ctl::Review, true);
    p.set(ctl::Hold, false);
    p.set(ctl::PlaybackDelay, uint8_t{records::kDelay0s});
    // Ending and starting slides on the same number make a range of one block.
    p.set(ctl::EndingBlockSlide, block);
    p.set(ctl::StartingBlockSlide, block);
    p.set(ctl::FileOffset, int32_t{-1});
    return records::ReplayRecordedBlock(*f.ctx);
}

// B and Bz must match the block within 5e-6 relative, and the shown time stamp its start within a
// nanosecond.
void ExpectShown(const panel::Panel& p, const FilePageFixture::Block& k) {
    const std::vector<double> b = p.get(ctl::BArray), bz = p.get(ctl::BzArray);
    ASSERT_EQ(b.size(), k.b.size());
    ASSERT_EQ(bz.size(), k.bz.size());
    for (size_t i = 0; i < k.b.size(); ++i) {
        EXPECT_NEAR(b[i], k.b[i], 5e-6 * std::fabs(k.b[i]));
        EXPECT_NEAR(bz[i], k.bz[i], 5e-6 * std::fabs(k.bz[i]));
    }
    EXPECT_NEAR(sys::DiffSeconds(p.get(ctl::Timestamp), k.start), 0.0, 1e-9);
}

}  // namespace

// A file of the header alone gives CurBlock 0, yet block 0 must not bring a second header: 4 lines
// are the header and 3 samples.
TEST(RecordState, AFileOfTheHeaderAloneGetsNoSecondHeaderAndBlockZeroPlaysAsRecorded) {
    FilePageFixture f;
    panel::Panel& p = f.panel();
    test::WriteBytes(f.file, std::string(records::kRecordHeaderLine));
    p.set(ctl::RecordFile, f.file.string());
    records::FinishInit(*f.ctx, 0);
    EXPECT_EQ(p.get(ctl::CurBlock), 0u);

    const FilePageFixture::Block k = FilePageFixture::MakeBlock(0, 3);
    f.putBlock(k);
    EXPECT_EQ(records::RecordMeasuredBlock(*f.ctx), StateQueue{});
    const std::vector<std::string> lines = test::CrLfLines(test::ReadBytes(f.file));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0] + "\r\n", records::kRecordHeaderLine);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), lines[0]), 1);

    // Block 0 comes back as recorded: no sample of zeros from 1904, no warning.
    p.set(ctl::BArray, std::vector<double>{-1.0});
    EXPECT_EQ(ReplayBlock(f, 0), StateQueue{});
    ExpectShown(p, k);
    EXPECT_TRUE(f.services.messages.empty());
}

TEST(RecordState, OddFileEndingsKeepTheBlockNumbersGoing) {
    // Blocks 0 to 2, then lines without a number or a last line without its line
    // end (an editor, a cut-off copy): the next block is 3, written on lines of
    // its own, and the replay reaches it.
    const std::string blocks = std::string(records::kRecordHeaderLine) + SampleLines(0, 2);
    struct Case {
        const char* what;
        std::string contents;
    } cases[] = {
        {"extra CR LF", blocks + "\r\n"},
        {"several empty lines", blocks + "\r\n\r\n\n\r\n"},
        {"a one-character last line", blocks + "x\r\n"},
        {"a one-character last line without line end", blocks + "x"},
        {"no final line end", blocks.substr(0, blocks.size() - 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FilePageFixture f;
        panel::Panel& p = f.panel();
        test::WriteBytes(f.file, c.contents);
        p.set(ctl::RecordFile, f.file.string());
        records::FinishInit(*f.ctx, 0);
        // In every case the trailing bytes are passed over and block 2 is found last.
        EXPECT_EQ(p.get(ctl::CurBlock), 3u);
        EXPECT_EQ(p.get(ctl::EndingBlockSlide), 2u);

        const FilePageFixture::Block k = FilePageFixture::MakeBlock(3, 4);
        f.putBlock(k);
        EXPECT_EQ(records::RecordMeasuredBlock(*f.ctx), StateQueue{});
        const std::string bytes = test::ReadBytes(f.file);
        // The new lines are appended: the old bytes, even a last line without its line end, stay
        // as the start of the file.
        EXPECT_EQ(bytes.substr(0, c.contents.size()), c.contents) << "what was there stays";
        const std::vector<std::string> lines = test::CrLfLines(bytes);
        EXPECT_EQ(std::count(lines.begin(), lines.end(), lines[0]), 1) << "one header";
        // Requiring 10 fields shows block 3's first line was not run into a trailing "x" or an
        // unfinished last line.
        EXPECT_EQ(
            std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.rfind("3\t", 0) == 0 && test::FieldCount(l) == 10; }),
            4);

        EXPECT_EQ(ReplayBlock(f, 3), StateQueue{});
        ExpectShown(p, k);
    }
}

// ---- Switching recording on, and the top of the block numbers ----------------

namespace {

// The text after the path. The largest number named is one below the 32-bit maximum, which
// CurBlock holds once that block is written.
const std::string kFullText =
    ":\n\nno block number is left\n(the largest is 4294967294);\nchoose another file\nto record into";

std::string FullMessage(const std::filesystem::path& path) {
    return "Record file is full\n" + path.string() + kFullText;
}

// A whole record line whose block number has 20 digits: more than 32 bits hold.
const std::string kTwentyDigitLine =
    "12345678901234567890\t1.000000\t0.5\t0.5\t0.5\tMT\t25\t2024.05.17 08:03:07.500000000\tZX-0042\t\r\n";

}  // namespace

TEST(RecordState, SwitchingRecordingOnReadsTheFileAsItStands) {
    // Blocks 0 to 5 were recorded ("Cur. Block" 6); then, with "Record" off,
    // another program changed the file. "Record" goes on after the file's last
    // block as it stands, or stays off with a message; the press writes nothing.
    const std::string header(records::kRecordHeaderLine);
    // A block-6 line longer than kMaxRecordLineBytes, which RecordFind turns down.
    const std::string longLine = "6\t" + std::string(records::kMaxRecordLineBytes + 10, 'c') + "\r\n";
    // last is block 5's line; cut is the same line without its CR LF.
    const std::string last = SampleLines(5, 5), cut = last.substr(0, last.size() - 2);
    struct Case {
        const char* what;
        std::string contents;  // "-": no file
        bool on;
        uint32_t curBlock, ending;
        const char* message;  // "" none; "full"; else the error's source
    } cases[] = {
        {"as recorded", header + SampleLines(0, 5), true, 6, 5, ""},
        {"without its final line end", header + SampleLines(0, 4) + cut, true, 6, 5, ""},
        {"emptied", "", true, 0, 0, ""},
        {"cut to fewer blocks", header + SampleLines(0, 2), true, 3, 2, ""},
        {"replaced by another recording", header + SampleLines(0, 40), true, 41, 40, ""},
        {"ending at the largest block", header + SampleLines(0, 2) + SampleLines(4294967294u, 4294967294u), false,
         4294967295u, 4294967294u, "full"},
        // The range ends at the last block that can be searched for.
        {"a 20-digit block number", header + kTwentyDigitLine, false, 4294967295u, 4294967294u, "full"},
        {"gone", "-", false, 6, 5, "not found"},
        {"a last line over 64 KiB", header + SampleLines(0, 5) + longLine, false, 6, 5,
         "Read File+ (string) in RecordFind: line longer than 65536 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FilePageFixture f;
        panel::Panel& p = f.panel();
        if (c.contents != "-") test::WriteBytes(f.file, c.contents);
        // Chooses the file, then sets CurBlock and the slides as after blocks 0 to 5 with the
        // start at 2, to see which of them the press changes.
        f.useFile(f.file);
        p.set(ctl::CurBlock, uint32_t{6});
        p.set(ctl::EndingBlockSlide, uint32_t{5});
        p.set(ctl::EndingBlock, uint32_t{5});
        p.set(ctl::StartingBlockSlide, uint32_t{2});
        p.set(ctl::StartingBlock, uint32_t{2});

        // The press queues a value change; runPendingHandlers runs its handler and returns the
        // states it asked for.
        p.userInput(ctl::Record.label, panel::Value{true});
        const StateQueue states = f.runPendingHandlers();
        EXPECT_EQ(p.get(ctl::Record), c.on);
        EXPECT_EQ(states, c.on ? StateQueue{} : StateQueue{S::Message});
        // Runs the queued Message state so the box is shown before it is hidden again below.
        if (!c.on) controller::UIMessage(*f.ctx);
        EXPECT_EQ(p.get(ctl::CurBlock), c.curBlock);
        EXPECT_EQ(p.get(ctl::EndingBlockSlide), c.ending);
        EXPECT_EQ(p.get(ctl::EndingBlock), c.ending);
        // The replay range starts again at 0 only when the file was changed.
        EXPECT_EQ(p.get(ctl::StartingBlockSlide), c.curBlock == 6 ? 2u : 0u);
        const std::string message = c.message;
        if (message == "full") {
            EXPECT_EQ(p.get(ctl::Message), FullMessage(f.file));
        } else if (!message.empty()) {
            EXPECT_EQ(p.get(ctl::Message), "Could not start recording\n" + f.file.string() + ":\n\n" + message);
        }
        if (!c.on) {
            // Closed, and "Record" pressed again: the box tells it again.
            p.setVisible(ctl::Message.label, false);
            p.userInput(ctl::Record.label, panel::Value{true});
            f.clock.advance(200);
            EXPECT_EQ(f.runPendingHandlers(), StateQueue{S::Message});
            controller::UIMessage(*f.ctx);
            EXPECT_TRUE(p.control(ctl::Message.label).visible);
            EXPECT_FALSE(p.get(ctl::Record));
        }
        // The press only reads: wherever there is a file, its bytes are unchanged.
        if (c.contents != "-") {
            EXPECT_EQ(test::ReadBytes(f.file), c.contents);
        }
        if (!c.on) continue;

        // The next block goes on from there, under one header, and plays whole.
        const FilePageFixture::Block k = FilePageFixture::MakeBlock(c.curBlock, 25);
        // 25 samples under the new CurBlock. One header and exactly 25 lines with that number show
        // recording went on from the file as it stood, e.g. block 3 after "cut to fewer blocks".
        f.putBlock(k);
        EXPECT_EQ(records::RecordMeasuredBlock(*f.ctx), StateQueue{});
        const std::vector<std::string> lines = test::CrLfLines(test::ReadBytes(f.file));
        EXPECT_EQ(lines.front() + "\r\n", records::kRecordHeaderLine);
        EXPECT_EQ(std::count(lines.begin(), lines.end(), lines.front()), 1);
        EXPECT_EQ(
            std::count_if(lines.begin(), lines.end(),
                          [&](const std::string& l) { return l.rfind(std::to_string(c.curBlock) + "\t", 0) == 0; }),
            25);
        EXPECT_EQ(ReplayBlock(f, c.curBlock), StateQueue{});
        ExpectShown(p, k);
    }
}

TEST(RecordState, TheLargestBlockNumberIsRecordedAndNoneAfterIt) {
    // Block 4294967294 is the last a file can take: it is written and found
    // again; the block after it is refused, and nothing is written.
    FilePageFixture f;
    panel::Panel& p = f.panel();
    test::WriteBytes(f.file, std::string(records::kRecordHeaderLine) + SampleLines(0, 2));
    f.useFile(f.file);
    // The replay of 4294967294 below shows this block's samples, so the number written comes from
    // CurBlock, not from MakeBlock's 7.
    p.set(ctl::CurBlock, records::kLargestBlockNumber);
    p.set(ctl::Record, true);
    p.set(ctl::RecordLight, true);
    const FilePageFixture::Block k = FilePageFixture::MakeBlock(7, 4);
    f.putBlock(k);
    EXPECT_EQ(records::RecordMeasuredBlock(*f.ctx), StateQueue{});
    // One past the largest block: no further number is left for this file.
    EXPECT_EQ(p.get(ctl::CurBlock), 4294967295u);
    EXPECT_EQ(p.get(ctl::EndingBlockSlide), 4294967294u);
    p.discardEvents();
    EXPECT_EQ(ReplayBlock(f, 4294967294u), StateQueue{});
    ExpectShown(p, k);

    const std::string before = test::ReadBytes(f.file);
    // Record, lamp and slide are set again, so the refusal must be what switches them off.
    p.set(ctl::Record, true);
    p.set(ctl::RecordLight, true);
    p.set(ctl::EndingBlockSlide, uint32_t{4294967294u});
    p.discardEvents();
    f.putBlock(FilePageFixture::MakeBlock(8, 4));
    // The refusal queues Message with the full-file text, leaves the counters and slide, raises no
    // events and writes no byte.
    EXPECT_EQ(records::RecordMeasuredBlock(*f.ctx), StateQueue{S::Message});
    EXPECT_EQ(p.get(ctl::Message), FullMessage(f.file));
    EXPECT_FALSE(p.get(ctl::Record));
    EXPECT_FALSE(p.get(ctl::RecordLight));
    EXPECT_EQ(p.get(ctl::CurBlock), 4294967295u);
    EXPECT_EQ(p.get(ctl::EndingBlockSlide), 4294967294u);
    EXPECT_EQ(p.pendingEvents(), 0u);
    EXPECT_EQ(test::ReadBytes(f.file), before);
}
