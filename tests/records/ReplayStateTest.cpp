// "UI: Replay" on the main panel: one recorded block per pass into the block
// controls, the replay position, the playback delay and the pauses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/panel/SlicedWait.h"
#include "platform/system/Files.h"
#include "records/RecordPass.h"
#include "records/RecordingFile.h"
#include "records/ReplayPass.h"
#include "screen/MainPanelControls.h"
#include "support/BytesRead.h"
#include "support/FilePageFixture.h"
#include "support/StatePrinting.h"
#include "support/TestFolders.h"

using namespace hm;
using S = mainroutine::UIState;
using mainroutine::StateQueue;
using test::FilePageFixture;
namespace ctl = screen::ctl;

namespace {

// Samples per recorded block: block 1 has five lines, the last block one.
const std::vector<size_t> kBlockSizes = {3, 5, 4, 1};

struct ReplayFixture : FilePageFixture {
    std::vector<Block> blocks;

    // Records the blocks as "UI: Record" does, then stands ready for review:
    // "Review" on, "File offset" -1, the range 0 to the last block, delay "0 s".
    explicit ReplayFixture(const std::vector<size_t>& sizes = kBlockSizes) {
        useNewFile();
        for (uint32_t n = 0; n < sizes.size(); ++n) {
            blocks.push_back(MakeBlock(n, sizes[n], n == 1 ? 0.04 : 0.001 * (n + 1)));
            putBlock(blocks.back());
            EXPECT_EQ(records::RecordMeasuredBlock(*ctx), StateQueue{});
        }
        panel::Panel& p = panel();
        p.discardEvents();
        p.set(ctl::Review, true);
        p.set(ctl::FileOffset, int32_t{-1});
        p.set(ctl::StartingBlockSlide, uint32_t{0});
        p.set(ctl::EndingBlockSlide, static_cast<uint32_t>(sizes.size() - 1));
        p.set(ctl::PlaybackDelay, uint8_t{records::kDelay0s});
        p.set(ctl::Hold, false);
        // The block controls hold something else before each pass.
        p.set(ctl::BArray, std::vector<double>{-1.0});
    }

    StateQueue play(uint32_t block) {
        panel().set(ctl::StartingBlockSlide, block);
        return records::ReplayRecordedBlock(*ctx);
    }

    // Where block `n`'s first line starts in the file.
    int32_t blockStart(uint32_t n) const {
        int64_t at = static_cast<int64_t>(records::kRecordHeaderLine.size());
        const std::string bytes = test::ReadBytes(file);
        for (uint32_t b = 0; b < n; ++b)
            for (size_t i = 0; i < blocks[b].b.size(); ++i) at = static_cast<int64_t>(bytes.find("\r\n", at)) + 2;
        return static_cast<int32_t>(at);
    }

    void expectBlockShown(uint32_t n) {
        panel::Panel& p = panel();
        const Block& k = blocks[n];
        const std::vector<double> b = p.get(ctl::BArray), bx = p.get(ctl::BxArray), by = p.get(ctl::ByArray),
                                  bz = p.get(ctl::BzArray);
        ASSERT_EQ(b.size(), k.b.size());
        ASSERT_EQ(bx.size(), k.b.size());
        ASSERT_EQ(by.size(), k.b.size());
        ASSERT_EQ(bz.size(), k.b.size());
        // Recorded in millitesla with six significant digits ("%g").
        auto near = [](double replayed, double measured) {
            EXPECT_NEAR(replayed, measured, 5e-6 * std::fabs(measured)) << replayed << " vs " << measured;
        };
        for (size_t i = 0; i < k.b.size(); ++i) {
            near(b[i], k.b[i]);
            near(bx[i], k.bx[i]);
            near(by[i], k.by[i]);
            near(bz[i], k.bz[i]);
        }
        EXPECT_NEAR(sys::DiffSeconds(p.get(ctl::Timestamp), k.start), 0.0, 1e-9);
    }
};

uint32_t PendingStartingBlock(panel::Panel& p) {
    EXPECT_EQ(p.pendingEvents(), 1u);
    const panel::Event e = p.waitForEvent(0);
    EXPECT_EQ(e.label, "Starting block");
    const uint32_t* v = panel::ValueAs<uint32_t>(e.newValue);
    return v ? *v : 0xDEADu;
}

}  // namespace

TEST(ReplayState, FiveLineBlockFillsTheBlockControls) {
    ReplayFixture f;
    panel::Panel& p = f.panel();
    EXPECT_EQ(f.play(1), StateQueue{});
    f.expectBlockShown(1);
    // The least-squares slope of the five time offsets over 0 .. 4.
    EXPECT_NEAR(p.get(ctl::SamplePeriod), 0.04, 1e-9);
    // The replay moves on to block 2 and remembers where it starts.
    EXPECT_EQ(p.get(ctl::StartingBlockSlide), 2u);
    EXPECT_EQ(PendingStartingBlock(p), 2u);
    EXPECT_EQ(p.get(ctl::FileOffset), f.blockStart(2));
    EXPECT_FALSE(p.get(ctl::Hold));
    EXPECT_TRUE(f.services.messages.empty());
}

TEST(ReplayState, AStoredPositionIsUsedWithoutSearching) {
    ReplayFixture f;
    panel::Panel& p = f.panel();
    // Block 2's position with the slide on block 2: the same lines as a search finds.
    p.set(ctl::FileOffset, f.blockStart(2));
    EXPECT_EQ(f.play(2), StateQueue{});
    f.expectBlockShown(2);
    EXPECT_EQ(p.get(ctl::FileOffset), f.blockStart(3));
    // The first block, by search, holds all its lines, the first one included.
    p.set(ctl::FileOffset, int32_t{-1});
    EXPECT_EQ(f.play(0), StateQueue{});
    f.expectBlockShown(0);
}

TEST(ReplayState, AKeptPositionThatNoLongerPointsAtTheBlockIsNotUsed) {
    // The file may have changed since the position was kept: whatever it points
    // at now, block 1 is found by its number and shown whole.
    ReplayFixture f;
    panel::Panel& p = f.panel();
    const int32_t size = static_cast<int32_t>(std::filesystem::file_size(f.file));
    const int32_t secondLine = static_cast<int32_t>(test::ReadBytes(f.file).find("\r\n", f.blockStart(1)) + 2);
    struct Case {
        const char* what;
        int32_t offset;
    } cases[] = {
        {"block 1's second line", secondLine},  {"another block", f.blockStart(2)},
        {"inside a line", f.blockStart(1) + 3}, {"the header", 0},
        {"the end of the file", size},          {"beyond the end", size + 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        p.set(ctl::FileOffset, c.offset);
        p.set(ctl::Hold, false);
        EXPECT_EQ(f.play(1), StateQueue{});
        f.expectBlockShown(1);
        EXPECT_EQ(p.get(ctl::FileOffset), f.blockStart(2));
    }
}

namespace {

// A recording of blocks of 25 lines in millitesla, numbered as `numbers` says;
// every value of block n is n.
std::string NumberedBlocks(const std::vector<uint32_t>& numbers) {
    std::string out(records::kRecordHeaderLine);
    for (uint32_t b : numbers) {
        const std::string n = std::to_string(b);
        for (int i = 0; i < 25; ++i)
            out += n + "\t" + n + ".000000\t" + n + ".000000\t" + n + ".000000\t" + n +
                   ".000000\tMT\t25\t2024.05.17 08:03:07.500000000\tZX-0042\tnear the magnet\r\n";
    }
    return out;
}

// Blocks `first` to `last`, in rising order or, with `falling`, the other way round.
std::vector<uint32_t> BlockRun(uint32_t first, uint32_t last, bool falling = false) {
    std::vector<uint32_t> out;
    for (uint32_t n = first; n <= last; ++n) out.push_back(n);
    if (falling) std::reverse(out.begin(), out.end());
    return out;
}

std::string NumberedBlocks(uint32_t blocks) { return NumberedBlocks(BlockRun(0, blocks - 1)); }

// A file page reviewing `bytes` from block `start` to block `end`, delay `delay`.
void ReviewFile(test::FilePageFixture& f, const std::string& bytes, uint32_t start, uint32_t end,
                uint8_t delay = records::kDelay0s) {
    panel::Panel& p = f.panel();
    test::WriteBytes(f.file, bytes);
    f.useFile(f.file);
    p.set(ctl::CurBlock, end + 1);
    p.set(ctl::EndingBlockSlide, end);
    p.set(ctl::PlaybackDelay, delay);
    p.set(ctl::Review, true);
    p.set(ctl::Hold, false);
    p.userInput(ctl::StartingBlockSlide.label, panel::Value{start});
    f.runPendingHandlers();
}

}  // namespace

TEST(ReplayState, ARunningReplayReadsOnFromTheBlockBeforeInsteadOfTheFilesStart) {
    // Each pass keeps where the next block starts; only the block the user picks
    // is searched for. So the bytes read per block stay those of about one block,
    // whatever the size of the file (here 2.4 MB, 1000 blocks).
    constexpr uint32_t kBlocks = 1000, kFirst = kBlocks - 10;
    constexpr int64_t kBytesPerBlock = 64 * 1024;
    test::FilePageFixture f;
    panel::Panel& p = f.panel();
    const std::string bytes = NumberedBlocks(kBlocks);
    ReviewFile(f, bytes, kFirst, kBlocks - 1);
    ASSERT_GE(test::BytesReadSoFar(), 0) << "this system does not count the bytes read";

    int64_t total = 0;
    for (uint32_t block = kFirst; block < kBlocks; ++block) {
        SCOPED_TRACE(block);
        const int64_t before = test::BytesReadSoFar();
        EXPECT_EQ(records::ReplayRecordedBlock(*f.ctx), StateQueue{});
        f.runPendingHandlers();  // the idle state's handling of "Starting block"
        const int64_t read = test::BytesReadSoFar() - before;
        total += read;
        EXPECT_EQ(p.get(ctl::BArray), std::vector<double>(25, block * 1000.0));
        if (block == kFirst) {
            EXPECT_LE(read, static_cast<int64_t>(bytes.size()) + kBytesPerBlock) << "one pass to find it";
        } else {
            EXPECT_LE(read, kBytesPerBlock);
        }
    }
    EXPECT_LE(total, static_cast<int64_t>(bytes.size()) + 10 * kBytesPerBlock);
    EXPECT_TRUE(p.get(ctl::Hold));  // after the last block
    EXPECT_EQ(p.get(ctl::StartingBlockSlide), 0u);
}

TEST(ReplayState, TheLastBlockIsPlayedThenTheReplayPausesAtBlockZero) {
    ReplayFixture f;
    panel::Panel& p = f.panel();
    EXPECT_EQ(f.play(3), StateQueue{});
    f.expectBlockShown(3);
    EXPECT_EQ(p.get(ctl::StartingBlockSlide), 0u);
    EXPECT_EQ(PendingStartingBlock(p), 0u);
    EXPECT_TRUE(p.get(ctl::Hold));
    EXPECT_EQ(p.get(ctl::FileOffset), -1);  // the end of the file
    EXPECT_TRUE(f.services.messages.empty());

    // A range that ends early pauses there too: "Starting block slide" 2 of 2.
    ReplayFixture g;
    g.panel().set(ctl::EndingBlockSlide, uint32_t{2});
    EXPECT_EQ(g.play(2), StateQueue{});
    g.expectBlockShown(2);
    EXPECT_EQ(g.panel().get(ctl::StartingBlockSlide), 0u);
    EXPECT_TRUE(g.panel().get(ctl::Hold));
}

TEST(ReplayState, OneSampleBlockTakesTheConfiguredSamplePeriod) {
    ReplayFixture f;
    panel::Panel& p = f.panel();
    config::ZorvixConfig config;
    config.TrigPeriod = 0.125;
    p.set(ctl::ZorvixConfig, config);
    EXPECT_EQ(f.play(3), StateQueue{});
    ASSERT_EQ(p.get(ctl::BArray).size(), 1u);
    EXPECT_EQ(p.get(ctl::SamplePeriod), 0.125);
    EXPECT_EQ(records::ReplaySamplePeriod({}, {}, 0.125), 0.125);
}

TEST(ReplayState, EachPlaybackDelayWaitsThenReadsHold) {
    struct Case {
        uint8_t delay;
        uint32_t waitMs;
        bool holdAfter;  // with "Hold" off before the pass
    } cases[] = {
        {records::kDelay0s, 0, false},    {records::kDelay100ms, 100, false}, {records::kDelay1s, 1000, false},
        {records::kDelay3s, 3000, false}, {records::kDelayHold, 0, true},     {7, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.delay));
        ReplayFixture f;
        panel::Panel& p = f.panel();
        p.set(ctl::PlaybackDelay, c.delay);
        int pumps = 0;
        f.runtime.setPumpHook([&] { ++pumps; });
        const uint32_t before = f.clock.tickMs();
        EXPECT_EQ(f.play(0), StateQueue{});
        EXPECT_EQ(f.clock.tickMs() - before, c.waitMs);
        if (c.waitMs > 0) {
            EXPECT_GT(pumps, 1) << "the window stays responsive while waiting";
        }
        f.expectBlockShown(0);
        EXPECT_EQ(p.get(ctl::Hold), c.holdAfter);
        EXPECT_EQ(p.get(ctl::StartingBlockSlide), 1u);
    }
}

TEST(ReplayState, TheDelayEndsEarlyWhenTheProgramStops) {
    ReplayFixture f;
    f.panel().set(ctl::PlaybackDelay, uint8_t{records::kDelay3s});
    const uint32_t before = f.clock.tickMs();
    f.runtime.setPumpHook([&] {
        if (f.clock.tickMs() - before >= 200) f.runtime.requestStop();
    });
    f.play(0);
    EXPECT_LT(f.clock.tickMs() - before, 300u);
}

TEST(ReplayState, TheMainWindowClosedDuringTheDelayEndsThePassWithoutReading) {
    ReplayFixture f;
    panel::Panel& p = f.panel();
    p.set(ctl::PlaybackDelay, uint8_t{records::kDelay1s});
    const std::vector<double> shownBefore = p.get(ctl::BArray);
    f.runtime.setPumpHook([&] { f.runtime.windowClosedByUser(p); });
    EXPECT_EQ(f.play(0), StateQueue{});
    EXPECT_EQ(p.get(ctl::BArray), shownBefore) << "no block read";
    EXPECT_TRUE(f.services.messages.empty());
}

// A press during the playback delay ends the pass within one slice: nothing is
// read and the replay stays at its block, so the press is handled at once. The
// next pass waits only the rest of the delay and plays that same block.
TEST(ReplayState, APressDuringTheDelayEndsThePassAndTheNextWaitsTheRestForTheSameBlock) {
    for (uint32_t pressAt : {0u, 500u, 1500u, 2940u}) {
        SCOPED_TRACE(pressAt);
        ReplayFixture f;
        panel::Panel& p = f.panel();
        p.set(ctl::PlaybackDelay, uint8_t{records::kDelay3s});
        const std::vector<double> shownBefore = p.get(ctl::BArray);
        const uint32_t start = f.clock.tickMs();
        bool pressed = false;
        f.runtime.setPumpHook([&] {
            if (pressed || f.clock.tickMs() - start < pressAt) return;
            p.userInput(ctl::HoldNum.label, panel::Value{true});
            pressed = true;
        });
        EXPECT_EQ(f.play(1), StateQueue{S::FlushSM});
        const uint32_t firstPass = f.clock.tickMs() - start;
        EXPECT_LE(firstPass, pressAt + panel::kInputSliceMs);
        EXPECT_EQ(p.get(ctl::BArray), shownBefore) << "no block read";
        EXPECT_EQ(p.get(ctl::StartingBlockSlide), 1u);
        EXPECT_EQ(p.pendingEvents(), 1u) << "only the press: the replay did not move on";
        EXPECT_FALSE(p.get(ctl::Hold));

        // The press handled (here: dropped), the next pass finishes the delay.
        p.discardEvents();
        f.runtime.setPumpHook(nullptr);
        const uint32_t resumed = f.clock.tickMs();
        EXPECT_EQ(records::ReplayRecordedBlock(*f.ctx), StateQueue{});
        EXPECT_EQ(firstPass + (f.clock.tickMs() - resumed), 3000u);
        f.expectBlockShown(1);
        EXPECT_EQ(p.get(ctl::StartingBlockSlide), 2u);
        EXPECT_EQ(PendingStartingBlock(p), 2u);

        // The block after it gets the whole delay again.
        const uint32_t next = f.clock.tickMs();
        EXPECT_EQ(records::ReplayRecordedBlock(*f.ctx), StateQueue{});
        EXPECT_EQ(f.clock.tickMs() - next, 3000u);
        f.expectBlockShown(2);
    }
}

// The kept position is checked after the delay, just before the read: a file
// replaced during the delay (here by one without block 0) is searched for
// block 1, not read where the old file had it.
TEST(ReplayState, AFileReplacedDuringTheDelayIsNotReadAtTheKeptPosition) {
    ReplayFixture f;
    panel::Panel& p = f.panel();
    const std::string old = test::ReadBytes(f.file);
    const int32_t header = static_cast<int32_t>(records::kRecordHeaderLine.size());
    const int32_t block1 = f.blockStart(1), block2 = f.blockStart(2);
    const std::string replaced = old.substr(0, static_cast<size_t>(header)) + old.substr(static_cast<size_t>(block1));
    p.set(ctl::PlaybackDelay, uint8_t{records::kDelay1s});
    p.set(ctl::FileOffset, block1);  // kept by the pass before, right for the old file
    bool written = false;
    f.runtime.setPumpHook([&] {
        if (written) return;
        test::WriteBytes(f.file, replaced);
        written = true;
    });
    EXPECT_EQ(f.play(1), StateQueue{});
    ASSERT_TRUE(written);
    f.expectBlockShown(1);
    EXPECT_EQ(p.get(ctl::FileOffset), header + (block2 - block1));
}

TEST(ReplayState, PlaybackErrorsShowTheBlockAndPause) {
    ReplayFixture f;
    panel::Panel& p = f.panel();
    std::filesystem::remove(f.file);
    EXPECT_EQ(f.play(3), StateQueue{S::Message});
    EXPECT_EQ(p.get(ctl::Message),
              "Playback error on block 3:\n\nOpen/Create/Replace File in RecordFind: No such file or directory");
    EXPECT_EQ(p.get(ctl::BArray), std::vector<double>{0.0});
    EXPECT_EQ(p.get(ctl::BzArray), std::vector<double>{0.0});
    EXPECT_EQ(p.get(ctl::Timestamp), sys::TimeStamp{});
    EXPECT_TRUE(p.get(ctl::Hold));
    EXPECT_EQ(p.get(ctl::FileOffset), -1);
    EXPECT_TRUE(std::isfinite(p.get(ctl::SamplePeriod)));

    // A stored position in a file that is gone: the open's error.
    p.set(ctl::Hold, false);
    p.set(ctl::FileOffset, int32_t{100});
    EXPECT_EQ(f.play(1), StateQueue{S::Message});
    EXPECT_EQ(p.get(ctl::Message),
              "Playback error on block 1:\n\nOpen/Create/Replace File in ReplayStep: No such file or directory");
    EXPECT_EQ(p.get(ctl::FileOffset), -1);
}

TEST(ReplayState, QuestionableDataIsShownWithTheWarning) {
    struct Case {
        const char* what;
        const char* serial;  // the probe in use
        uint8_t unit;        // selected in "Units File"
        bool emptyFile;
        bool warned;
    } cases[] = {
        {"fits", "ZX-0042", 1, false, false},
        {"another probe", "ZX-0007", 1, false, true},
        {"ADC shown", "ZX-0042", 4, false, true},
        {"empty file", "ZX-0042", 1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReplayFixture f;
        panel::Panel& p = f.panel();
        p.setItems(ctl::SerialNo.label, {c.serial});
        p.set(ctl::UnitsFile, c.unit);
        if (c.emptyFile) test::WriteBytes(f.file, "");
        EXPECT_EQ(f.play(1), c.warned ? StateQueue{S::Message} : StateQueue{});
        EXPECT_EQ(p.get(ctl::Message), c.warned ? std::string(records::kReviewWarningText) : std::string());
        // The block is still played, and the replay does not pause for it.
        EXPECT_FALSE(p.get(ctl::Hold));
        EXPECT_EQ(p.get(ctl::BArray).size(), c.emptyFile ? 1u : 5u);
    }
    EXPECT_EQ(records::kReviewWarningText.size(), 292u);
}

namespace {

// What a replay from "Starting block" showed pass by pass until it paused: the
// block each pass showed (its values are its number), -1 for a pass that showed
// none. Every block shown must hold its 25 samples.
std::vector<int64_t> PlayedUntilHold(test::FilePageFixture& f, std::vector<StateQueue>* requests = nullptr) {
    panel::Panel& p = f.panel();
    std::vector<int64_t> played;
    for (int pass = 0; pass < 12 && !p.get(ctl::Hold); ++pass) {
        p.set(ctl::BArray, std::vector<double>{-1.0});
        const StateQueue q = records::ReplayRecordedBlock(*f.ctx);
        if (requests) requests->push_back(q);
        f.runPendingHandlers();  // the idle state's handling of "Starting block"
        const std::vector<double> b = p.get(ctl::BArray);
        if (b == std::vector<double>{-1.0}) {
            played.push_back(-1);
            continue;
        }
        EXPECT_EQ(b.size(), 25u) << "a block that was never recorded";
        played.push_back(std::llround(b.front() / 1000.0));
    }
    return played;
}

}  // namespace

// A gap in the numbers (blocks lost, a file edited by hand, the numbering at its
// top) is passed over in one step: the replay plays exactly the recorded blocks
// in order, each once, and never a sample of zeros for a block that is not
// there. A start inside the gap, or before a file's first block, plays the next
// recorded block; a range that ends inside the gap pauses after its last block.
TEST(ReplayState, AGapInTheNumbersIsPassedOverAndOnlyRecordedBlocksArePlayed) {
    constexpr int64_t kTop = records::kLargestBlockNumber;
    const std::vector<uint32_t> gap = {0, 1, 2, 1000, 1001, 1002}, top = {0, 1, 2, records::kLargestBlockNumber};
    struct Case {
        const char* what;
        std::vector<uint32_t> recorded;
        uint32_t start, end;
        std::vector<int64_t> played;  // -1: a pass that showed nothing
    } cases[] = {
        {"0-2, 1000-1002", gap, 0, 1002, {0, 1, 2, 1000, 1001, 1002}},
        {"0-2, the top block", top, 0, records::kLargestBlockNumber, {0, 1, 2, kTop}},
        {"a start inside the gap", gap, 500, 1002, {1000, 1001, 1002}},
        {"a start inside the gap before the top", top, 3, records::kLargestBlockNumber, {kTop}},
        {"a file that starts at 1000", BlockRun(1000, 1002), 0, 1002, {1000, 1001, 1002}},
        {"a range that ends inside the gap", gap, 1, 500, {1, 2, -1}},
        {"a range inside the gap", gap, 200, 500, {-1}},
        {"numbers that start again", {0, 1, 2, 1000, 1001, 0, 1, 2, 3, 4}, 0, 4, {0, 1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::FilePageFixture f;
        panel::Panel& p = f.panel();
        ReviewFile(f, NumberedBlocks(c.recorded), c.start, c.end);
        std::vector<StateQueue> requests;
        EXPECT_EQ(PlayedUntilHold(f, &requests), c.played);
        EXPECT_TRUE(p.get(ctl::Hold));
        EXPECT_EQ(p.get(ctl::StartingBlockSlide), 0u) << "paused at block 0 after the range";
        EXPECT_TRUE(f.services.messages.empty());
        EXPECT_EQ(p.get(ctl::Message), "");
        if (c.played.back() < 0) {
            EXPECT_EQ(requests.back(), StateQueue{S::FlushSM}) << "the block shown before is not plotted again";
        }
    }
}

// A file that holds neither the block nor any after it (cut short since its
// blocks were counted) says so and pauses; nothing is shown for it.
TEST(ReplayState, ABlockWithNothingRecordedFromItOnIsSaidAndNotPlayedAsZeros) {
    test::FilePageFixture f;
    panel::Panel& p = f.panel();
    ReviewFile(f, NumberedBlocks(BlockRun(0, 2)), 4, 5);
    EXPECT_EQ(PlayedUntilHold(f), std::vector<int64_t>{-1});
    EXPECT_EQ(p.get(ctl::Message), "Playback error on block 4:\n\nBlock 4 is not in the file, nor any after it");
    EXPECT_TRUE(p.get(ctl::Hold));
    EXPECT_EQ(p.get(ctl::StartingBlockSlide), 0u);
    EXPECT_EQ(p.get(ctl::FileOffset), -1);
}

// A block searched for line by line (the file's numbers fall, so the bisection
// cannot be trusted) in a file of 10 MB: the search lets the windows be painted
// after every MiB, and a stop or the user's press ends it there, the rest of the
// file unread and nothing shown. After a press the next pass searches again at
// once, without waiting the playback delay a second time.
TEST(ReplayState, ASearchLineByLineEndsAtAStopOrAPressWithoutReadingTheRest) {
    const std::string bytes = NumberedBlocks(BlockRun(0, 3999, true));
    ASSERT_GT(bytes.size(), 8u << 20);
    for (bool close : {true, false}) {
        SCOPED_TRACE(close ? "window closed" : "a press");
        test::FilePageFixture f;
        panel::Panel& p = f.panel();
        ReviewFile(f, bytes, 5, 3999, records::kDelay1s);
        p.set(ctl::BArray, std::vector<double>{-1.0});
        const uint32_t began = f.clock.tickMs();
        const int64_t before = test::BytesReadSoFar();
        int pumps = 0;  // during the search, once it has read some of the file
        f.runtime.setPumpHook([&] {
            if (test::BytesReadSoFar() - before < (512 << 10) || ++pumps > 1) return;
            if (close)
                f.runtime.windowClosedByUser(p);
            else
                p.userInput(ctl::TabControl.label, panel::Value{uint16_t{1}});
        });
        EXPECT_EQ(records::ReplayRecordedBlock(*f.ctx), close ? StateQueue{} : StateQueue{S::FlushSM});
        EXPECT_LT(test::BytesReadSoFar() - before, 3 << 20) << "the rest of the file unread";
        EXPECT_EQ(pumps, 1);
        EXPECT_EQ(f.clock.tickMs() - began, 1000u) << "the delay";
        EXPECT_EQ(p.get(ctl::BArray), std::vector<double>{-1.0}) << "nothing shown";
        EXPECT_EQ(p.get(ctl::StartingBlockSlide), 5u);
        EXPECT_TRUE(f.services.messages.empty());
        if (close) continue;

        // The press handled (here: dropped), the next pass finds the block.
        p.discardEvents();
        f.runtime.setPumpHook(nullptr);
        const uint32_t resumed = f.clock.tickMs();
        EXPECT_EQ(records::ReplayRecordedBlock(*f.ctx), StateQueue{});
        EXPECT_EQ(f.clock.tickMs() - resumed, 0u) << "the delay was waited already";
        EXPECT_EQ(p.get(ctl::BArray), std::vector<double>(25, 5000.0));
        EXPECT_EQ(p.get(ctl::StartingBlockSlide), 6u);
    }
}

TEST(ReplayNextBlock, MovesOnToTheNextRecordedBlockOrWrapsToBlockZeroAndHolds) {
    constexpr uint32_t kTop = records::kLargestBlockNumber;
    struct Case {
        const char* what;
        uint32_t block, last;
        bool hold;
        uint32_t following;  // the number of the line after the block
        uint32_t next;
        bool holdAfter;
    } cases[] = {
        {"the next block", 2, 5, false, 3, 3, false},
        {"held", 2, 5, true, 3, 3, true},
        {"the end of the file, or a line without a number", 2, 5, false, 0, 3, false},
        {"the last block", 5, 5, false, 6, 0, true},
        {"past the last block", 7, 5, false, 8, 0, true},
        {"a gap passed over in one step", 2, 1002, false, 1000, 1000, false},
        {"up to the top of the numbering", 2, kTop, false, kTop, kTop, false},
        {"beyond the range: the pass after finds the range's end", 2, 500, false, 1000, 3, false},
        {"numbers that fall: as before", 6, 9, false, 2, 7, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const records::ReplayNextBlockResult r = records::ReplayNextBlock(c.block, c.last, c.hold, c.following);
        EXPECT_EQ(r.next, c.next);
        EXPECT_EQ(r.hold, c.holdAfter);
    }
}

// A header line of 6 MiB before blocks 0 to 99: the first pick reads the file once
// to learn it, and a press meanwhile ends the pass at once, within the header;
// the next pass reads on from there, and a later pick reads a few kilobytes.
TEST(ReplayState, AHugeHeaderLineIsReadOnceAndAPressWithinItIsAnsweredAtOnce) {
    const std::string blocks = NumberedBlocks(BlockRun(0, 99)).substr(records::kRecordHeaderLine.size());
    const std::string bytes = "Block\t" + std::string(6 << 20, 'h') + "\r\n" + blocks;
    test::FilePageFixture f;
    panel::Panel& p = f.panel();
    ReviewFile(f, bytes, 80, 99);
    p.set(ctl::BArray, std::vector<double>{-1.0});
    int64_t before = test::BytesReadSoFar();
    int pumps = 0;
    f.runtime.setPumpHook([&] {
        if (++pumps == 1) p.userInput(ctl::TabControl.label, panel::Value{uint16_t{1}});
    });
    EXPECT_EQ(records::ReplayRecordedBlock(*f.ctx), StateQueue{S::FlushSM});
    EXPECT_EQ(pumps, 1);
    EXPECT_LT(test::BytesReadSoFar() - before, (1 << 20) + (256 << 10)) << "the header's first MiB";
    EXPECT_EQ(p.get(ctl::BArray), std::vector<double>{-1.0}) << "nothing shown";

    p.discardEvents();
    f.runtime.setPumpHook(nullptr);
    before = test::BytesReadSoFar();
    EXPECT_EQ(records::ReplayRecordedBlock(*f.ctx), StateQueue{});
    EXPECT_EQ(p.get(ctl::BArray), std::vector<double>(25, 80000.0));
    EXPECT_LT(test::BytesReadSoFar() - before, static_cast<int64_t>(bytes.size()) - (512 << 10))
        << "read on from where the press stopped it";

    p.userInput(ctl::StartingBlockSlide.label, panel::Value{uint32_t{10}});
    f.runPendingHandlers();
    before = test::BytesReadSoFar();
    EXPECT_EQ(records::ReplayRecordedBlock(*f.ctx), StateQueue{});
    EXPECT_EQ(p.get(ctl::BArray), std::vector<double>(25, 10000.0));
    EXPECT_LT(test::BytesReadSoFar() - before, 64 << 10) << "neither the header nor the file read again";
}

// Two recordings of blocks 0 to 199 joined into one file, the second's values
// ending in .5: a block is played from the first, as a search line by line finds
// it (a bisection alone lands in the second for every one of these).
TEST(ReplayState, ABlockOfTheFirstOfTwoJoinedRecordingsIsPlayedFromTheFirst) {
    std::string second = NumberedBlocks(BlockRun(0, 199));
    for (size_t at = second.find(".000000\t"); at != std::string::npos; at = second.find(".000000\t", at))
        second.replace(at, 8, ".500000\t");
    const std::string bytes = NumberedBlocks(BlockRun(0, 199)) + second;
    for (uint32_t block : {1u, 20u, 50u, 99u, 100u, 150u, 199u}) {
        SCOPED_TRACE(block);
        test::FilePageFixture f;
        panel::Panel& p = f.panel();
        ReviewFile(f, bytes, block, 199);
        EXPECT_EQ(records::ReplayRecordedBlock(*f.ctx), StateQueue{});
        EXPECT_EQ(p.get(ctl::BArray), std::vector<double>(25, block * 1000.0));
    }
}
