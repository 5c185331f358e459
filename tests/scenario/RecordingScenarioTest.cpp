// The "File" page through whole runs of the application on the simulated probe.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "driver/Reset.h"
#include "platform/sim/SimulatedVisa.h"
#include "platform/system/RegularFile.h"
#include "records/RecordingFile.h"
#include "records/ReplayPass.h"
#include "records/SettingsFile.h"
#include "records/SettingsPath.h"
#include "screen/InstrumentControls.h"
#include "screen/MainPanelControls.h"
#include "support/FillingDisk.h"
#include "support/RecordedLines.h"
#include "support/ScenarioRun.h"
#include "support/TestFolders.h"

using namespace hm;
using namespace hm::controller;
using S = UIState;
namespace ctl = screen::ctl;

namespace {

std::string FileWithLastBlock(uint32_t last) {
    std::string out(records::kRecordHeaderLine);
    for (uint32_t b = 0; b <= last; ++b)
        out += std::to_string(b) + "\t1.000000\t0.5\t0.5\t0.5\tMT\t25\t2024.05.17 08:03:07.500000000\t0A5C0123\tx\r\n";
    return out;
}

// Settings beside the executable that name `recordFile` with a comment.
void StoreSettings(const test::ScenarioRun& r, const std::filesystem::path& recordFile) {
    config::SettingsRecord s = config::DefaultSettings();
    s.uifConfig.RecordFilePath = recordFile.string();
    s.uifConfig.RecordComment = "bench 3";
    ASSERT_FALSE(records::WriteSettingsFile(records::LocalSettingsPath(r.exeFolder.path()), s).status);
}

// Closes the window a few idle passes after the start-up chain, so that the
// value changes it raised have been handled.
bool SettledAfterStart(const test::ScenarioRun& r, S s) {
    return s == S::Idle && r.count(S::CloseMessage) > 0 && r.count(S::Idle) >= 8;
}

// Whether the first press may come: the start-up chain has run and the debounce
// time of its own presses has passed since the idle pass that first saw it.
bool StartedAndDebounced(const test::ScenarioRun& r, uint32_t now, uint32_t& lastPress) {
    if (r.count(S::CloseMessage) == 0) return false;
    if (lastPress == 0) lastPress = now;
    return now - lastPress > 600;
}

}  // namespace

TEST(RecordingScenario, TheStoredRecordingFileIsIndexedAtStart) {
    test::ScenarioRun r;
    test::TempFolder folder;
    const std::filesystem::path file = folder / "Zorvix_Record.txt";
    test::WriteBytes(file, FileWithLastBlock(41));
    StoreSettings(r, file);
    sim::SimulatedVisa bus(r.clock);
    r.closeWhen = [&](S s, const StateQueue&) { return SettledAfterStart(r, s); };
    ASSERT_FALSE(r.run(bus).status);

    panel::Panel& p = *r.finalPanel;
    EXPECT_EQ(p.get(ctl::RecordFile), file.string());
    EXPECT_EQ(p.get(ctl::RecordComment), "bench 3");
    EXPECT_EQ(p.get(ctl::CurBlock), 42u);
    EXPECT_EQ(p.get(ctl::EndingBlockSlide), 41u);
    EXPECT_EQ(p.get(ctl::EndingBlock), 41u);
    EXPECT_EQ(p.get(ctl::StartingBlockSlide), 0u);
    EXPECT_EQ(p.control(ctl::StartingBlockSlide.label).scale.maximum, 41.0);
    EXPECT_EQ(p.control(ctl::EndingBlockSlide.label).scale.maximum, 41.0);
    for (std::string_view label : screen::kRecordControls)
        EXPECT_EQ(p.control(label).disabled, panel::kEnabled) << label;
    EXPECT_TRUE(r.services.messages.empty());
}

TEST(RecordingScenario, AStoredRecordingFileThatIsGoneLeavesTheFilePageEmpty) {
    test::ScenarioRun r;
    test::TempFolder folder;
    StoreSettings(r, folder / "gone.txt");
    sim::SimulatedVisa bus(r.clock);
    r.closeWhen = [&](S s, const StateQueue&) { return SettledAfterStart(r, s); };
    ASSERT_FALSE(r.run(bus).status);

    panel::Panel& p = *r.finalPanel;
    EXPECT_EQ(p.get(ctl::RecordFile), "");
    EXPECT_EQ(p.get(ctl::RecordComment), "");
    EXPECT_EQ(p.get(ctl::CurBlock), 0u);
    EXPECT_EQ(p.get(ctl::EndingBlock), 0u);
    for (std::string_view label : screen::kRecordControls)
        EXPECT_EQ(p.control(label).disabled, panel::kDisabledGreyed) << label;
    EXPECT_FALSE(p.get(ctl::ErrorOut).status);
    EXPECT_TRUE(r.services.messages.empty());
    EXPECT_FALSE(std::filesystem::exists(folder / "gone.txt"));
}

// A stored recording file that is a folder or a FIFO can be neither recorded to
// nor replayed: the start-up notice names it, and the "File" page starts empty.
TEST(RecordingScenario, AStoredRecordingFileThatIsNoRegularFileIsNamedAtStart) {
    struct Case {
        const char* what;
        const char* kind;
    } cases[] = {{"a folder", "a folder"}, {"a FIFO", "a FIFO"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::ScenarioRun r;
        test::TempFolder folder;
        const std::filesystem::path stored = folder / "Zorvix_Record.txt";
        if (std::string_view(c.kind) == "a folder")
            std::filesystem::create_directory(stored);
        else
            ASSERT_EQ(::mkfifo(stored.c_str(), 0600), 0);
        StoreSettings(r, stored);
        sim::SimulatedVisa bus(r.clock);
        r.closeWhen = [&](S s, const StateQueue&) { return SettledAfterStart(r, s); };
        ASSERT_FALSE(r.run(bus).status);

        ASSERT_EQ(r.services.messages.size(), 1u);
        const std::string& notice = r.services.messages[0];
        EXPECT_NE(notice.find("these values cannot be used"), std::string::npos) << notice;
        EXPECT_NE(notice.find("\nRecord file " + stored.string() + ", " + c.kind + " (a regular file): none"),
                  std::string::npos)
            << notice;
        const panel::Panel& p = *r.finalPanel;
        EXPECT_EQ(p.get(ctl::RecordFile), "");
        for (std::string_view label : screen::kRecordControls)
            EXPECT_EQ(p.control(label).disabled, panel::kDisabledGreyed) << label;
    }
}

namespace {

constexpr uint8_t kMicrotesla = 2;  // "UT" in the simulated probe's list of units
constexpr size_t kBlocks = 3;
constexpr size_t kSamples = 25;  // the default block: 25 samples 0.04 s apart, continuous

// A block as the main window held it at the first idle pass after its plot.
struct ShownBlock {
    std::vector<double> b, bx, by, bz;
    sys::TimeStamp start;
    double samplePeriod = 0.0;
    double bNum = 0.0, bxNum = 0.0, byNum = 0.0, bzNum = 0.0;  // the indicators
    uint32_t tick = 0;                                         // when its measuring or replay pass began
    uint32_t startingSlideBefore = 0, startingSlideAfter = 0, startingBlockAfter = 0;
    uint32_t curBlockBefore = 0, curBlockAfter = 0, endingSlideAfter = 0, endingBlockAfter = 0;
    bool holdAfter = false;
};

// Starts the application with microtesla shown, chooses a new recording file
// in the save dialog ("Set Record file"), records three blocks ("Record" on,
// then off), switches to review ("Review") with `delay` chosen and replays the
// three blocks, releasing Hold whenever the replay pauses before the last one.
struct RecordThenReview {
    test::ScenarioRun r;
    sim::SimulatedVisa bus{r.clock};
    test::TempFolder folder;
    std::filesystem::path file = folder / "Zorvix_Record.txt";
    std::vector<ShownBlock> recorded, replayed;
    size_t holdReleases = 0;

    void run(uint8_t delay) {
        config::SettingsRecord settings = config::DefaultSettings();
        settings.zorvixConfig.Units = kMicrotesla;
        ASSERT_FALSE(records::WriteSettingsFile(records::LocalSettingsPath(r.exeFolder.path()), settings).status);
        r.services.dialogAnswers.push_back({file, false, false, {}});

        enum { kStarting, kChoosing, kRecording, kStopping, kReviewing } phase = kStarting;
        std::optional<ShownBlock> pending;  // a block whose plot has not run yet
        uint32_t lastPress = 0;
        r.closeWhen = [&, delay](S s, const StateQueue&) {
            panel::Panel& p = *r.panel;
            const uint32_t now = r.clock.tickMs();
            if (s == S::Record) {
                pending = ShownBlock{};
                pending->curBlockBefore = p.get(ctl::CurBlock);
                pending->tick = now;
            }
            if (s == S::Replay) {
                pending = ShownBlock{};
                pending->startingSlideBefore = p.get(ctl::StartingBlockSlide);
                pending->tick = now;
            }
            if (s != S::Idle) return false;
            if (pending) {
                Collect(p, *pending);
                (phase == kReviewing ? replayed : recorded).push_back(*pending);
                pending.reset();
            }
            const auto press = [&](std::string_view label, panel::Value v) {
                p.userInput(label, std::move(v));
                lastPress = now;
            };
            switch (phase) {
                case kStarting:
                    if (r.count(S::CloseMessage) == 0) return false;
                    p.userInput(ctl::PlaybackDelay.label, panel::Value{delay});
                    press(ctl::SetRecordFile.label, panel::Value{true});
                    phase = kChoosing;
                    return false;
                case kChoosing:
                    if (p.get(ctl::RecordFile) != file.string() || now - lastPress <= 150) return false;
                    press(ctl::Record.label, panel::Value{true});
                    phase = kRecording;
                    return false;
                case kRecording:
                    if (recorded.size() < kBlocks) return false;
                    press(ctl::Record.label, panel::Value{false});
                    phase = kStopping;
                    return false;
                case kStopping:
                    if (now - lastPress <= 600) return false;
                    press(ctl::Review.label, panel::Value{true});
                    phase = kReviewing;
                    return false;
                case kReviewing:
                    if (replayed.size() == kBlocks) return true;
                    if (p.get(ctl::Hold) && now - lastPress > 150) {
                        press(ctl::HoldFile.label, panel::Value{false});
                        ++holdReleases;
                    }
                    return false;
            }
            return false;
        };
        ASSERT_FALSE(r.run(bus).status);
    }

    static void Collect(const panel::Panel& p, ShownBlock& k) {
        k.b = p.get(ctl::BArray);
        k.bx = p.get(ctl::BxArray);
        k.by = p.get(ctl::ByArray);
        k.bz = p.get(ctl::BzArray);
        k.start = p.get(ctl::Timestamp);
        k.samplePeriod = p.get(ctl::SamplePeriod);
        k.bNum = p.get(ctl::BNum);
        k.bxNum = p.get(ctl::Bx);
        k.byNum = p.get(ctl::By);
        k.bzNum = p.get(ctl::Bz);
        k.startingSlideAfter = p.get(ctl::StartingBlockSlide);
        k.startingBlockAfter = p.get(ctl::StartingBlock);
        k.curBlockAfter = p.get(ctl::CurBlock);
        k.endingSlideAfter = p.get(ctl::EndingBlockSlide);
        k.endingBlockAfter = p.get(ctl::EndingBlock);
        k.holdAfter = p.get(ctl::Hold);
    }
};

void ExpectSameSamples(const std::vector<double>& written, const std::vector<double>& read, const std::string& what) {
    ASSERT_EQ(read.size(), written.size()) << what;
    for (size_t i = 0; i < written.size(); ++i)
        EXPECT_TRUE(test::WithinPrintedPrecision(written[i], read[i])) << what << " " << i;
}

}  // namespace

// Three measured blocks go into a new file chosen in the save dialog and come
// back in review as they were measured, within what the file's number text keeps.
TEST(RecordingScenario, ThreeBlocksRecordedFromTheProbeReplayAsMeasured) {
    RecordThenReview t;
    t.run(records::kDelay0s);
    ASSERT_EQ(t.recorded.size(), kBlocks);
    ASSERT_EQ(t.replayed.size(), kBlocks);
    const panel::Panel& p = *t.r.finalPanel;
    EXPECT_EQ(t.r.count(S::Record), kBlocks);
    EXPECT_TRUE(t.r.services.messages.empty());
    ASSERT_EQ(t.r.services.dialogRequests.size(), 1u);
    EXPECT_EQ(t.r.services.dialogRequests[0].defaultName, "Zorvix_Record.txt");

    // The file: its header, then 25 lines of ten fields per block, every line ending CR LF.
    const test::RecordedLines file = test::ReadRecordedLines(t.file);
    EXPECT_EQ(file.bareLineEnds, 0u);
    EXPECT_TRUE(file.endsWithCrLf);
    ASSERT_EQ(file.lines.size(), 1 + kBlocks * kSamples);
    EXPECT_EQ(file.lines[0] + "\r\n", records::kRecordHeaderLine);
    for (size_t block = 0; block < kBlocks; ++block) {
        const ShownBlock& k = t.recorded[block];
        EXPECT_EQ(k.curBlockBefore, block);
        EXPECT_EQ(k.curBlockAfter, block + 1);
        EXPECT_EQ(k.endingSlideAfter, block);  // the replay ends at the last block written
        EXPECT_EQ(k.endingBlockAfter, block);
        ASSERT_EQ(k.b.size(), kSamples);
        for (size_t i = 0; i < kSamples; ++i) {
            const std::vector<std::string>& f = file.fields[1 + block * kSamples + i];
            ASSERT_EQ(f.size(), 10u) << file.lines[1 + block * kSamples + i];
            EXPECT_EQ(f[0], std::to_string(block));
            EXPECT_TRUE(test::WithinPrintedPrecision(k.b[i], test::NumberField(f[1])));
            EXPECT_TRUE(test::WithinPrintedPrecision(k.bx[i], test::NumberField(f[2])));
            EXPECT_TRUE(test::WithinPrintedPrecision(k.by[i], test::NumberField(f[3])));
            EXPECT_TRUE(test::WithinPrintedPrecision(k.bz[i], test::NumberField(f[4])));
            EXPECT_EQ(f[5], "UT");
            EXPECT_EQ(f[6], "25");  // the probe's temperature, asked for while recording
            EXPECT_EQ(f[8], "0A5C0123");
            EXPECT_EQ(f[9], "");  // a new file starts without a comment
        }
    }

    // The replay: block after block as recorded, the start slide one ahead of
    // the block shown and back at 0 with Hold on after the last one.
    for (size_t block = 0; block < kBlocks; ++block) {
        const ShownBlock &k = t.replayed[block], &m = t.recorded[block];
        const std::string what = "block " + std::to_string(block);
        ExpectSameSamples(m.b, k.b, what + " B");
        ExpectSameSamples(m.bx, k.bx, what + " Bx");
        ExpectSameSamples(m.by, k.by, what + " By");
        ExpectSameSamples(m.bz, k.bz, what + " Bz");
        EXPECT_TRUE(test::WithinPrintedPrecision(m.bNum, k.bNum)) << what;
        EXPECT_TRUE(test::WithinPrintedPrecision(m.bxNum, k.bxNum)) << what;
        EXPECT_TRUE(test::WithinPrintedPrecision(m.byNum, k.byNum)) << what;
        EXPECT_TRUE(test::WithinPrintedPrecision(m.bzNum, k.bzNum)) << what;
        EXPECT_NEAR(sys::DiffSeconds(k.start, m.start), 0.0, 1e-8) << what;
        EXPECT_NEAR(k.samplePeriod, 0.04, 1e-9) << what;
        EXPECT_EQ(k.startingSlideBefore, block);
        const uint32_t next = block + 1 < kBlocks ? static_cast<uint32_t>(block + 1) : 0u;
        EXPECT_EQ(k.startingSlideAfter, next) << what;
        EXPECT_EQ(k.startingBlockAfter, next) << what;
        EXPECT_EQ(k.holdAfter, block + 1 == kBlocks) << what;
        EXPECT_EQ(k.curBlockAfter, kBlocks) << what;  // review records nothing
    }
    EXPECT_EQ(t.holdReleases, 0u);
    EXPECT_EQ(p.get(ctl::EndingBlockSlide), kBlocks - 1);
    EXPECT_EQ(p.get(ctl::EndingBlock), kBlocks - 1);
    EXPECT_EQ(p.control(ctl::StartingBlockSlide.label).scale.maximum, 10.0);
    EXPECT_EQ(p.control(ctl::EndingBlockSlide.label).scale.maximum, 10.0);
    EXPECT_FALSE(p.get(ctl::Record));
    EXPECT_FALSE(p.get(ctl::RecordLight));

    // The raw display's chart, cleared when review began, holds the three
    // replayed blocks sample by sample (a factor of 1 at 0.04 s).
    EXPECT_EQ(p.get(ctl::DecimatingFactor), 1u);
    const panel::WaveformChartModel& chart = *p.control(ctl::SamplePlot).chart;
    std::vector<double> replayedB;
    for (const ShownBlock& k : t.replayed) replayedB.insert(replayedB.end(), k.b.begin(), k.b.end());
    EXPECT_EQ(chart.chronological(0), replayedB);
}

// Each "Playback Delay" paces the replay: the wait chosen plus the idle
// state's time-out between blocks, or one block per release of Hold.
struct DelayCase {
    uint8_t delay;
    uint32_t minGapMs, maxGapMs;  // between the starts of two replay passes
    size_t holdReleases;
};

class PlaybackDelayPacing : public ::testing::TestWithParam<DelayCase> {};

TEST_P(PlaybackDelayPacing, PacesTheReplayedBlocks) {
    const DelayCase c = GetParam();
    RecordThenReview t;
    t.run(c.delay);
    ASSERT_EQ(t.replayed.size(), kBlocks);
    EXPECT_EQ(t.holdReleases, c.holdReleases);
    for (size_t i = 0; i < kBlocks; ++i) {
        EXPECT_EQ(t.replayed[i].startingSlideBefore, i);
        ExpectSameSamples(t.recorded[i].b, t.replayed[i].b, "block " + std::to_string(i));
        if (c.delay == records::kDelayHold) {
            EXPECT_TRUE(t.replayed[i].holdAfter) << "block " << i;
        }
        if (i == 0 || c.delay == records::kDelayHold) continue;
        const uint32_t gap = t.replayed[i].tick - t.replayed[i - 1].tick;
        EXPECT_GE(gap, c.minGapMs) << "block " << i;
        EXPECT_LE(gap, c.maxGapMs) << "block " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(RecordingScenario, PlaybackDelayPacing,
                         ::testing::Values(DelayCase{records::kDelay0s, 10, 50, 0},
                                           DelayCase{records::kDelay100ms, 110, 150, 0},
                                           DelayCase{records::kDelay1s, 1010, 1050, 0},
                                           DelayCase{records::kDelay3s, 3010, 3050, 0},
                                           DelayCase{records::kDelayHold, 0, 0, kBlocks - 1}));

namespace {

// One start of the application on the recording file the settings name: it
// records `rounds[i]` blocks in each round ("Record" on, then off, with
// `betweenRounds` run on the file before every round after the first), then,
// with `review`, replays the whole file ("Review" on, delay "0 s") until the
// replay pauses after its last block, and closes the window. A "Record" that
// stays off (turned down) ends the run.
struct RecordingSession {
    test::ScenarioRun r;
    sim::SimulatedVisa bus{r.clock};
    std::vector<ShownBlock> recorded, replayed;
    std::function<void()> betweenRounds;
    bool turnedDown = false;  // "Record" went off by itself

    void run(const std::filesystem::path& file, size_t blocks, bool review) {
        runRounds(file, std::vector<size_t>{blocks}, review);
    }

    void runRounds(const std::filesystem::path& file, std::vector<size_t> rounds, bool review) {
        config::SettingsRecord settings = config::DefaultSettings();
        settings.zorvixConfig.Units = kMicrotesla;
        settings.uifConfig.RecordFilePath = file.string();
        settings.uifConfig.PlaybackDelay = records::kDelay0s;
        ASSERT_FALSE(records::WriteSettingsFile(records::LocalSettingsPath(r.exeFolder.path()), settings).status);

        enum { kStarting, kRecording, kStopping, kReviewing } phase = kStarting;
        std::optional<ShownBlock> pending;
        uint32_t lastPress = 0;
        size_t round = 0, target = rounds.front();
        r.closeWhen = [&, review](S s, const StateQueue&) {
            panel::Panel& p = *r.panel;
            const uint32_t now = r.clock.tickMs();
            if (s == S::Record || s == S::Replay) {
                pending = ShownBlock{};
                pending->curBlockBefore = p.get(ctl::CurBlock);
                pending->startingSlideBefore = p.get(ctl::StartingBlockSlide);
            }
            if (s != S::Idle) return false;
            if (pending) {
                RecordThenReview::Collect(p, *pending);
                (phase == kReviewing ? replayed : recorded).push_back(*pending);
                pending.reset();
            }
            const auto press = [&](std::string_view label, panel::Value v) {
                p.userInput(label, std::move(v));
                lastPress = now;
            };
            switch (phase) {
                case kStarting:
                    if (!StartedAndDebounced(r, now, lastPress)) return false;
                    press(ctl::Record.label, panel::Value{true});
                    phase = kRecording;
                    return false;
                case kRecording:
                    if (!p.get(ctl::Record) && now - lastPress > 600) {
                        turnedDown = true;
                        return true;
                    }
                    if (recorded.size() < target) return false;
                    press(ctl::Record.label, panel::Value{false});
                    phase = kStopping;
                    return false;
                case kStopping:
                    if (now - lastPress <= 600) return false;
                    if (++round < rounds.size()) {
                        if (betweenRounds) betweenRounds();
                        target += rounds[round];
                        press(ctl::Record.label, panel::Value{true});
                        phase = kRecording;
                        return false;
                    }
                    if (!review) return true;
                    press(ctl::Review.label, panel::Value{true});
                    phase = kReviewing;
                    return false;
                case kReviewing: return !replayed.empty() && p.get(ctl::Hold);
            }
            return false;
        };
        ASSERT_FALSE(r.run(bus).status);
    }
};

}  // namespace

// Three blocks recorded, an empty line added to the file by hand, three more
// recorded after a new start: the numbers go on from 3 under the one header,
// and the replay plays all six blocks in their order.
TEST(RecordingScenario, AnEmptyLineAddedToTheFileDoesNotRestartTheBlockNumbers) {
    test::TempFolder folder;
    const std::filesystem::path file = folder / "Zorvix_Record.txt";
    ASSERT_FALSE(sys::CreateEmptyFile(file, "test").status);  // as "Set Record file" makes it

    RecordingSession first;
    first.run(file, kBlocks, false);
    ASSERT_EQ(first.recorded.size(), kBlocks);
    test::WriteBytes(file, test::ReadBytes(file) + "\r\n");

    RecordingSession second;
    second.run(file, kBlocks, true);
    ASSERT_EQ(second.recorded.size(), kBlocks);
    std::vector<ShownBlock> recorded = first.recorded;
    recorded.insert(recorded.end(), second.recorded.begin(), second.recorded.end());
    for (size_t block = 0; block < recorded.size(); ++block) EXPECT_EQ(recorded[block].curBlockBefore, block);
    EXPECT_TRUE(second.r.services.messages.empty());

    // One header, the three blocks, the empty line, the next three blocks.
    const test::RecordedLines lines = test::ReadRecordedLines(file);
    ASSERT_EQ(lines.lines.size(), 1 + 2 * kBlocks * kSamples + 1);
    EXPECT_EQ(lines.lines[0] + "\r\n", records::kRecordHeaderLine);
    EXPECT_EQ(lines.lines[1 + kBlocks * kSamples], "");
    for (size_t i = 1; i < lines.lines.size(); ++i) {
        if (i == 1 + kBlocks * kSamples) continue;
        const size_t block = (i - 1 - (i > 1 + kBlocks * kSamples ? 1 : 0)) / kSamples;
        EXPECT_EQ(lines.fields[i][0], std::to_string(block)) << lines.lines[i];
    }

    // All six blocks come back in order, each as it was measured.
    ASSERT_EQ(second.replayed.size(), recorded.size());
    for (size_t block = 0; block < recorded.size(); ++block) {
        const std::string what = "block " + std::to_string(block);
        EXPECT_EQ(second.replayed[block].startingSlideBefore, block) << what;
        ExpectSameSamples(recorded[block].b, second.replayed[block].b, what + " B");
        ExpectSameSamples(recorded[block].bz, second.replayed[block].bz, what + " Bz");
        EXPECT_NEAR(sys::DiffSeconds(second.replayed[block].start, recorded[block].start), 0.0, 1e-8) << what;
    }
}

// A recording file at the top of the block numbers, named by the settings:
// "Record" is turned down with a message, and the file keeps every byte.
TEST(RecordingScenario, AFullRecordingFileTurnsRecordDownAndStaysAsItWas) {
    const std::string line = "\t1.000000\t0.5\t0.5\t0.5\tMT\t25\t2024.05.17 08:03:07.500000000\t0A5C0123\tx\r\n";
    struct Case {
        const char* what;
        std::string contents;
    } cases[] = {
        {"ending at block 4294967294", FileWithLastBlock(2) + "4294967294" + line},
        {"a 20-digit first number", std::string(records::kRecordHeaderLine) + "98765432109876543210" + line},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempFolder folder;
        const std::filesystem::path file = folder / "Zorvix_Record.txt";
        test::WriteBytes(file, c.contents);
        RecordingSession session;
        session.run(file, 1, false);
        EXPECT_TRUE(session.turnedDown);
        EXPECT_EQ(session.r.count(S::Record), 0u);
        EXPECT_EQ(test::ReadBytes(file), c.contents);
        const panel::Panel& p = *session.r.finalPanel;
        EXPECT_EQ(p.get(ctl::Message), "Record file is full\n" + file.string() +
                                           ":\n\nno block number is left\n(the largest is 4294967294);\n"
                                           "choose another file\nto record into");
        EXPECT_FALSE(p.get(ctl::Record));
        EXPECT_FALSE(p.get(ctl::RecordLight));
        EXPECT_EQ(p.get(ctl::RecordFile), file.string());  // still there for the replay
        EXPECT_TRUE(session.r.services.messages.empty());
    }
}

// Blocks 0 to 2 recorded, the file changed by another program while "Record"
// is off, three more blocks recorded: they are numbered on from the file's last
// block as it then stands, under one header, and the replay plays every sample
// of every block.
TEST(RecordingScenario, AFileChangedBetweenTwoRecordingsIsReadAgain) {
    const auto firstBlockOnly = [](const std::string& bytes) {
        size_t end = 0;
        for (size_t line = 0; line < 1 + kSamples; ++line) end = bytes.find("\r\n", end) + 2;
        return bytes.substr(0, end);
    };
    struct Case {
        const char* what;
        std::function<std::string(const std::string&)> change;
        uint32_t firstNew;     // the number of the first block of the second round
        size_t foreignBlocks;  // blocks of one line each from another recording
        size_t keptBlocks;     // blocks of the first round still in the file
    } cases[] = {
        {"as recorded", [](const std::string& bytes) { return bytes; }, 3, 0, 3},
        {"without its final line end", [](const std::string& bytes) { return bytes.substr(0, bytes.size() - 2); }, 3, 0,
         3},
        {"emptied", [](const std::string&) { return std::string(); }, 0, 0, 0},
        {"cut to its first block", firstBlockOnly, 1, 0, 1},
        {"replaced by another recording", [](const std::string&) { return FileWithLastBlock(40); }, 41, 41, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempFolder folder;
        const std::filesystem::path file = folder / "Zorvix_Record.txt";
        ASSERT_FALSE(sys::CreateEmptyFile(file, "test").status);
        RecordingSession s;
        s.r.passLimit = 6000;
        s.betweenRounds = [&] { test::WriteBytes(file, c.change(test::ReadBytes(file))); };
        s.runRounds(file, {kBlocks, kBlocks}, true);
        // Every row is checked: a mismatch in size ends only its own row.
        if (s.recorded.size() != 2 * kBlocks) {
            ADD_FAILURE() << s.recorded.size() << " blocks recorded";
            continue;
        }
        for (size_t i = 0; i < kBlocks; ++i) {
            EXPECT_EQ(s.recorded[i].curBlockBefore, i);
            EXPECT_EQ(s.recorded[kBlocks + i].curBlockBefore, c.firstNew + i);
        }
        EXPECT_FALSE(s.turnedDown);

        // One header, first; every line whole, numbered in rising order.
        const test::RecordedLines lines = test::ReadRecordedLines(file);
        EXPECT_EQ(lines.bareLineEnds, 0u);
        EXPECT_EQ(lines.lines.size(), 1 + c.foreignBlocks + (c.keptBlocks + kBlocks) * kSamples);
        EXPECT_EQ(lines.lines.at(0) + "\r\n", records::kRecordHeaderLine);
        // The block of line i (the header is line 0).
        const auto blockOfLine = [&c](size_t i) {
            if (i <= c.foreignBlocks) return i - 1;
            const size_t k = i - 1 - c.foreignBlocks, kept = c.keptBlocks * kSamples;
            return k < kept ? k / kSamples : c.firstNew + (k - kept) / kSamples;
        };
        for (size_t i = 1; i < lines.lines.size(); ++i) {
            EXPECT_EQ(lines.fields[i].size(), 10u) << lines.lines[i];
            EXPECT_EQ(lines.fields[i][0], std::to_string(blockOfLine(i))) << i;
        }

        // The replay: every block from 0 to the last, each with all its samples.
        EXPECT_EQ(s.replayed.size(), c.firstNew + kBlocks);
        for (size_t block = 0; block < std::min<size_t>(s.replayed.size(), c.firstNew + kBlocks); ++block) {
            const std::string what = "block " + std::to_string(block);
            EXPECT_EQ(s.replayed[block].startingSlideBefore, block) << what;
            if (block < c.foreignBlocks) {
                EXPECT_EQ(s.replayed[block].b.size(), 1u) << what;
                continue;
            }
            const ShownBlock& m = block < c.keptBlocks ? s.recorded[block] : s.recorded[kBlocks + block - c.firstNew];
            ExpectSameSamples(m.b, s.replayed[block].b, what + " B");
            ExpectSameSamples(m.bz, s.replayed[block].bz, what + " Bz");
            EXPECT_NEAR(sys::DiffSeconds(s.replayed[block].start, m.start), 0.0, 1e-8) << what;
        }
    }
}

// The disk fills while "Record" is on: the block that does not fit is left out
// of the file whole, a message names the file and the system's reason and stays
// while measuring goes on, the probe is neither reset nor initialised again, the
// file stays chosen; with room again "Record" goes on after the last whole block.
TEST(RecordingScenario, ADiskThatFillsIsToldAndRecordGoesOnAfterTheLastWholeBlock) {
    test::TempFolder folder;
    const std::filesystem::path file = folder / "Zorvix_Record.txt";
    ASSERT_FALSE(sys::CreateEmptyFile(file, "test").status);
    test::ScenarioRun r;
    sim::SimulatedVisa bus(r.clock);
    test::FillingDisk disk;
    r.runtime.setFileWrites(&disk);
    StoreSettings(r, file);

    enum { kStarting, kRecording, kFilling, kMeasuring, kRecordingAgain, kStopping } phase = kStarting;
    uint32_t lastPress = 0;
    size_t recordsAtFailure = 0, measuresAtFailure = 0, transcriptAtFailure = 0, passesAtFailure = 0;
    std::string bytesAtFailure, messageAtFailure;
    uint32_t curBlockAtFailure = 0;
    bool messageStayed = false;
    r.closeWhen = [&](S s, const StateQueue&) {
        if (s != S::Idle) return false;
        panel::Panel& p = *r.panel;
        const uint32_t now = r.clock.tickMs();
        const auto press = [&](bool on) {
            p.userInput(ctl::Record.label, panel::Value{on});
            lastPress = now;
        };
        switch (phase) {
            case kStarting:
                if (!StartedAndDebounced(r, now, lastPress)) return false;
                press(true);
                phase = kRecording;
                return false;
            case kRecording:
                if (r.count(S::Record) < 3) return false;
                disk.room = 1000;  // less than a block of 25 lines
                phase = kFilling;
                return false;
            case kFilling:
                if (p.get(ctl::Record)) return false;
                recordsAtFailure = r.count(S::Record);
                measuresAtFailure = r.count(S::Measure);
                transcriptAtFailure = bus.transcript().size();
                passesAtFailure = r.passes.size();
                bytesAtFailure = test::ReadBytes(file);
                messageAtFailure = p.get(ctl::Message);
                curBlockAtFailure = p.get(ctl::CurBlock);
                phase = kMeasuring;
                return false;
            case kMeasuring:
                if (r.count(S::Measure) < measuresAtFailure + 3) return false;
                messageStayed = p.control(ctl::Message.label).visible && p.get(ctl::Message) == messageAtFailure;
                disk.room = std::numeric_limits<int64_t>::max();
                press(true);
                phase = kRecordingAgain;
                return false;
            case kRecordingAgain:
                if (r.count(S::Record) < recordsAtFailure + 2) return false;
                press(false);
                phase = kStopping;
                return false;
            case kStopping: return now - lastPress > 600;
        }
        return false;
    };
    ASSERT_FALSE(r.run(bus).status);
    ASSERT_EQ(phase, kStopping);

    // Blocks 0 to 2 went in whole; block 3 met the full disk and left nothing.
    EXPECT_EQ(recordsAtFailure, 4u);
    EXPECT_EQ(curBlockAtFailure, 3u);
    EXPECT_EQ(test::CrLfLines(bytesAtFailure).size(), 1 + 3 * kSamples);
    EXPECT_EQ(messageAtFailure, "Could not write Record file\n" + file.string() +
                                    ":\n\nWrite File+ (string) in Record: No space left on device\n\n"
                                    "Recording is off.\nBlock 3 is not in the file;\nthe blocks before it are whole.");
    EXPECT_TRUE(messageStayed);
    EXPECT_TRUE(r.services.messages.empty());

    // Nothing but measuring followed: no reset, sleep or identification sent to
    // the probe, no error chain and no new start-up.
    for (size_t i = transcriptAtFailure; i < bus.transcript().size(); ++i) {
        const sim::TranscriptEntry& e = bus.transcript()[i];
        EXPECT_EQ(e.kind, sim::TranscriptEntry::Kind::Message);
        EXPECT_NE(e.text, driver::kResetCommand);
        EXPECT_NE(e.text, ":SYST:SLEE");
        EXPECT_NE(e.text, "*IDN?");
    }
    for (size_t i = passesAtFailure; i < r.passes.size(); ++i)
        for (S s : {S::ZorvixError, S::Close, S::Open, S::InitStart, S::Init, S::FlushSM}) EXPECT_NE(r.passes[i], s);

    // The file stayed chosen with its comment; the second round went on at block 3.
    const panel::Panel& p = *r.finalPanel;
    EXPECT_EQ(p.get(ctl::RecordFile), file.string());
    EXPECT_EQ(p.get(ctl::RecordComment), "bench 3");
    const test::RecordedLines lines = test::ReadRecordedLines(file);
    EXPECT_EQ(lines.bareLineEnds, 0u);
    EXPECT_TRUE(lines.endsWithCrLf);
    ASSERT_EQ(lines.lines.size(), 1 + 5 * kSamples);
    EXPECT_EQ(lines.lines[0] + "\r\n", records::kRecordHeaderLine);
    for (size_t i = 1; i < lines.lines.size(); ++i) {
        EXPECT_EQ(lines.fields[i].size(), 10u) << lines.lines[i];
        EXPECT_EQ(lines.fields[i][0], std::to_string((i - 1) / kSamples)) << i;
    }
    EXPECT_EQ(p.get(ctl::CurBlock), 5u);
}
