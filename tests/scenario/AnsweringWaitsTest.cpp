// Whole-application runs that press during the long waits of a block and of a
// replay: "X", a close of the main window, Hold or a tab, at several points of
// the wait. The program ends, or the press is handled, within half a second,
// and the blocks go on as if nothing had been pressed: the probe gets no second
// ":INIT", and no block is lost or shown twice. During the zeroing, "X" and a
// close end the program at once, other presses wait until it has ended.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "platform/sim/SimulatedVisa.h"
#include "records/RecordingFile.h"
#include "records/ReplayPass.h"
#include "records/SettingsFile.h"
#include "records/SettingsPath.h"
#include "screen/MainPanelControls.h"
#include "support/ScenarioRun.h"
#include "support/SimFixture.h"
#include "support/TestFolders.h"
#include "support/WatchedVisa.h"

using namespace hm;
using namespace hm::controller;
using S = UIState;
namespace ctl = screen::ctl;

namespace {

enum class Press { StopButton, WindowClose, Hold, Tab };

const char* Name(Press p) {
    switch (p) {
        case Press::StopButton: return "X";
        case Press::WindowClose: return "window closed";
        case Press::Hold: return "Hold";
        case Press::Tab: return "tab";
    }
    return "";
}

constexpr Press kPresses[] = {Press::StopButton, Press::WindowClose, Press::Hold, Press::Tab};
constexpr uint32_t kAnswerMs = 500;    // a press is handled, or the program ends, within this
constexpr uint32_t kReleaseMs = 1000;  // Hold, once on, is released after this

// One press of the kind a case asks for, at a point of a wait, and when it was
// handled: the program's end for "X" and a close, the first pass with no event
// left pending for Hold and a tab. Hold is released again a second later.
struct Presser {
    Presser(test::ScenarioRun& run, Press k) : r(run), kind(k) {}
    test::ScenarioRun& r;
    Press kind;
    std::optional<uint32_t> pressedAt, handledAt, releasedAt;
    uint32_t late = 0;  // how long after its point the press came: the window was not pumped meanwhile

    bool ends() const { return kind == Press::StopButton || kind == Press::WindowClose; }
    uint32_t now() const { return r.clock.tickMs(); }

    // From the pump: presses once `since` + `atMs` has come.
    void pressAt(std::optional<uint32_t> since, uint32_t atMs) {
        if (pressedAt || !since || now() - *since < atMs) return;
        late = now() - *since - atMs;
        pressNow();
    }
    void pressNow() {
        if (pressedAt) return;
        pressedAt = now();
        panel::Panel& p = *r.panel;
        switch (kind) {
            case Press::StopButton: p.userInput(ctl::Stop.label, panel::Value{true}); break;
            case Press::WindowClose: r.runtime.windowClosedByUser(p); break;
            case Press::Hold: p.userInput(ctl::HoldNum.label, panel::Value{true}); break;
            case Press::Tab: p.userInput(ctl::TabControl.label, panel::Value{uint16_t{1}}); break;
        }
    }
    // Before each pass.
    void observe(S s) {
        panel::Panel& p = *r.panel;
        if (pressedAt && !handledAt && !ends() && p.pendingEvents() == 0) handledAt = now();
        if (kind == Press::Hold && handledAt && !releasedAt && s == S::Idle && now() - *handledAt >= kReleaseMs) {
            p.userInput(ctl::HoldNum.label, panel::Value{false});
            releasedAt = now();
        }
    }
    // After the run.
    void expectAnswered() {
        ASSERT_TRUE(pressedAt) << "never pressed";
        EXPECT_LE(late, 10u) << "the window was not kept responsive";
        const uint32_t answered = ends() ? now() : handledAt.value_or(UINT32_MAX);
        EXPECT_LE(answered - *pressedAt, kAnswerMs);
        if (kind == Press::Hold) {
            EXPECT_TRUE(releasedAt) << "Hold never came on";
        }
    }
};

size_t CountSince(const sim::SimulatedVisa& bus, const std::string& message, uint32_t since) {
    size_t n = 0;
    for (const sim::TranscriptEntry& e : bus.transcript())
        n += e.kind == sim::TranscriptEntry::Kind::Message && e.text == message && e.tickMs - since < 0x80000000u;
    return n;
}

void StoreSettings(const test::ScenarioRun& r, const config::SettingsRecord& s) {
    ASSERT_FALSE(records::WriteSettingsFile(records::LocalSettingsPath(r.exeFolder.path()), s).status);
}

config::SettingsRecord TimerSettings(bool continuous, uint32_t timeoutMs) {
    config::SettingsRecord s = config::DefaultSettings();
    s.zorvixConfig.TrigSource = 1;  // "TIMer": 25 samples 2 s apart, 50 s a block
    s.zorvixConfig.TrigContinuous = continuous;
    s.zorvixConfig.TrigPeriod = 2.0;
    s.zorvixConfig.TrigCount = 25;
    s.zorvixConfig.AvgCount = 10;
    s.zorvixConfig.TrigTimeout = timeoutMs;
    return s;
}

constexpr uint32_t kBlockMs = 50'000;
constexpr uint8_t kAdc = 8;  // the unit "ADC", after the probe's eight
const std::string kInit = ":INIT;*STB?";

// A measured block as the plot pass found it.
struct Arrived {
    uint32_t tick;
    size_t samples;
    int32_t code;
    sys::TimeStamp start;
};

// Where a press comes that is already waiting when a wait begins: as ":INIT"
// is written, or after the idle pass's last pump, just before "UI: Measure".
enum class Before { None, InitWritten, MeasurePass };

// Measures with `settings` (releasing Hold for the first block where the
// measurement starts held) and presses at `atMs` into the first block's wait,
// which begins with the first "UI: Measure". Runs until `blocksWanted` blocks
// have been plotted, or the program ends.

struct MeasureRun {
    test::ScenarioRun r;
    sim::SimulatedVisa bus{r.clock};
    test::WatchedVisa visa{bus};
    Presser presser{r, Press::Tab};
    Before before = Before::None;
    std::optional<uint32_t> blockBegan;
    std::vector<Arrived> blocks;
    std::vector<uint32_t> fetchesWritten;
    bool errorShown = false;
    size_t blocksWanted = 1;
    // The user of a dialog the run opens (the bus-trigger dialog, the setup),
    // given what to do in it: it comes once the main window is up, before
    // the first block.
    std::function<void(test::DialogUser&)> dialogScript;
    // Hold, where a set-up turned it on again, is released until a block came.
    bool releaseHoldUntilABlock = false;
    std::optional<test::DialogUser> dialogUser;
    // More for the pump to do: presses of a test's own.
    std::function<void()> onPump;

    // Without `atMs`, no single press of `kind` is made.
    void run(const config::SettingsRecord& settings, Press kind, std::optional<uint32_t> atMs) {
        presser.kind = kind;
        StoreSettings(r, settings);
        const std::function<void()> pumped = [&, atMs] {
            if (before == Before::None && atMs) presser.pressAt(blockBegan, *atMs);
            if (onPump) onPump();
        };
        r.runtime.setPumpHook(pumped);
        visa.onWrite = [&](const std::string& m) {
            if (m.rfind(":FETC", 0) == 0) fetchesWritten.push_back(r.clock.tickMs());
            if (before == Before::InitWritten && blockBegan && m == kInit) presser.pressNow();
        };
        r.closeWhen = [&](S s, const StateQueue&) {
            panel::Panel& p = *r.panel;
            presser.observe(s);
            errorShown = errorShown || s == S::ZorvixError || s == S::FailedToInitialize;
            if (s == S::Measure && !blockBegan) {
                blockBegan = r.clock.tickMs();
                if (before == Before::MeasurePass) presser.pressNow();
            }
            // (A plot pass with nothing on hand, after a change of unit, shows no block.)
            if (s == S::Plot && !p.get(ctl::BArray).empty())
                blocks.push_back(
                    {r.clock.tickMs(), p.get(ctl::BArray).size(), p.get(ctl::CodeT1), p.get(ctl::Timestamp)});
            if (s != S::Idle) return false;
            if (!blockBegan && r.count(S::CloseMessage) > 0 && dialogScript && !dialogUser) {
                dialogUser.emplace(r.clock, r.runtime);  // the pump is the user's now
                dialogScript(*dialogUser);
                dialogUser->onPump = pumped;
            }
            const bool beforeTheBlock = releaseHoldUntilABlock ? blocks.empty() : !blockBegan;
            if (beforeTheBlock && r.count(S::CloseMessage) > 0 && p.get(ctl::Hold) && p.get(ctl::HoldNum))
                p.userInput(ctl::HoldNum.label, panel::Value{false});  // the first block of a single-shot run
            return blocks.size() >= blocksWanted || errorShown;
        };
        r.passLimit = 20000;
        ASSERT_FALSE(r.run(visa).status);
    }

    // No query was written from the press until it was handled (or the end).
    void expectNoQueryBeforeThePressWasHandled() {
        const uint32_t handled = presser.ends() ? UINT32_MAX : presser.handledAt.value_or(UINT32_MAX);
        for (uint32_t at : fetchesWritten)
            EXPECT_FALSE(at >= *presser.pressedAt && at < handled) << "a query written at " << at;
    }

    // The block under way at the press arrived once, whole, when it was due (or,
    // held, once Hold was released), and nothing started another.
    void expectTheBlockOnTime(size_t inits) {
        EXPECT_FALSE(errorShown);
        ASSERT_TRUE(blockBegan);
        EXPECT_EQ(CountSince(bus, kInit, *blockBegan), inits) << "a block started anew";
        if (presser.ends()) {
            EXPECT_TRUE(blocks.empty());
            return;
        }
        ASSERT_EQ(blocks.size(), 1u);
        EXPECT_EQ(blocks[0].samples, 25u);
        EXPECT_EQ(blocks[0].code, 0) << "a block was lost (overrun)";
        const uint32_t due = std::max(*blockBegan + kBlockMs, presser.releasedAt.value_or(0));
        EXPECT_GE(blocks[0].tick - *blockBegan, due - *blockBegan - 100);
        EXPECT_LE(blocks[0].tick - *blockBegan, due - *blockBegan + 100);
    }
};

// Presses of each kind at each point of the first block's wait.
void PressDuringTheFirstBlock(const config::SettingsRecord& settings, std::initializer_list<uint32_t> points,
                              size_t inits) {
    for (uint32_t atMs : points) {
        for (Press kind : kPresses) {
            SCOPED_TRACE(std::string(Name(kind)) + " at " + std::to_string(atMs) + " ms");
            MeasureRun m;
            m.run(settings, kind, atMs);
            m.presser.expectAnswered();
            m.expectTheBlockOnTime(inits);
        }
    }
}

}  // namespace

// A press that is already waiting when a wait begins ends it at once: one
// that came as ":INIT" was written (the window is pumped meanwhile), one that
// came after the idle pass's last pump, just before "UI: Measure", and one in
// the last slice of the wait before the query is written. Each is handled (or
// the program ends) within half a second, before any query is written; the
// block under way is still the one shown, when it is due.
TEST(AnsweringWaits, APressAlreadyWaitingOrInTheLastSliceEndsTheWait) {
    struct Case {
        const char* name;
        Before before;
        uint32_t atMs;
    } cases[] = {
        {"as :INIT is written", Before::InitWritten, 0},
        {"before the measuring pass", Before::MeasurePass, 0},
        {"in the last slice before the query", Before::None, 45'000 - 20},
    };
    for (const Case& c : cases) {
        for (Press kind : kPresses) {
            SCOPED_TRACE(std::string(Name(kind)) + " " + c.name);
            MeasureRun m;
            m.before = c.before;
            m.run(TimerSettings(false, 5000), kind, c.atMs);
            m.presser.expectAnswered();
            m.expectNoQueryBeforeThePressWasHandled();
            m.expectTheBlockOnTime(1);
        }
    }
}

// Presses of a tab every 5 ms from 50 ms before a block is due until past its
// answer, measuring one block at a time, continuously and with bus triggers,
// with the probe answering 0, 40 or 200 ms after the block is complete: the
// query stays in flight across the presses, so each block is shown once, whole
// and on time (the next one too), with no error, no device clear and no
// second ":INIT".
TEST(AnsweringWaits, PressesAroundTheBlocksEndCostNoBlockAndNoError) {
    enum class Mode { OneAtATime, Continuous, Bus };
    struct Case {
        const char* name;
        Mode mode;
        size_t inits;
    } modes[] = {{"one block at a time", Mode::OneAtATime, 1},
                 {"continuously", Mode::Continuous, 0},
                 {"bus triggers", Mode::Bus, 1}};
    constexpr uint32_t kTriggerStepMs = 100;
    constexpr int kTriggers = 25;
    for (const Case& c : modes) {
        for (uint32_t answerDelayMs : {0u, 40u, 200u}) {
            SCOPED_TRACE(std::string(c.name) + ", answer delay " + std::to_string(answerDelayMs) + " ms");
            MeasureRun m;
            m.bus.instrument().setAnswerDelayMs(answerDelayMs);
            config::SettingsRecord settings = TimerSettings(c.mode == Mode::Continuous, 5000);
            // Since the first "UI: Measure", when the block ends: measuring one
            // block at a time, the pass writes ":INIT" at once; continuously,
            // the block began when the probe was set up to measure on.
            std::function<uint32_t()> blockEnd = [&] { return *m.blockBegan + kBlockMs; };
            if (c.mode == Mode::Continuous) {
                blockEnd = [&] {
                    uint32_t setUp = 0;
                    for (const sim::TranscriptEntry& e : m.bus.transcript())
                        if (e.text.find(":INIT:CONT 1") != std::string::npos) setUp = e.tickMs;
                    return setUp + kBlockMs;
                };
            }
            if (c.mode == Mode::Bus) {
                settings.zorvixConfig.TrigSource = 2;
                m.dialogScript = [](test::DialogUser& u) { u.triggers(kTriggers, kTriggerStepMs); };
                // ":INIT" answered, the dialog opens; its last trigger completes the block.
                blockEnd = [&] { return *m.blockBegan + answerDelayMs + kTriggers * kTriggerStepMs; };
            }
            m.blocksWanted = c.mode == Mode::Continuous ? 2 : 1;
            std::optional<uint32_t> end;
            uint32_t lastPress = 0;
            size_t presses = 0;
            m.onPump = [&] {
                if (!m.blockBegan || !m.blocks.empty()) return;
                if (!end) end = blockEnd();
                const uint32_t now = m.r.clock.tickMs();
                const bool inWindow = now - (*end - 50) < 0x80000000u && now <= *end + answerDelayMs + 60;
                if (!inWindow || (presses > 0 && now - lastPress < 5)) return;
                m.r.panel->userInput(ctl::TabControl.label, panel::Value{static_cast<uint16_t>(presses % 2)});
                lastPress = now;
                ++presses;
            };
            m.run(settings, Press::Tab, std::nullopt);

            EXPECT_FALSE(m.errorShown);
            EXPECT_GE(presses, 10u);
            ASSERT_TRUE(m.blockBegan);
            EXPECT_EQ(CountSince(m.bus, kInit, *m.blockBegan), c.inits) << "a block started anew";
            for (const sim::TranscriptEntry& e : m.bus.transcript())
                EXPECT_FALSE(e.kind == sim::TranscriptEntry::Kind::Clear && e.tickMs - *m.blockBegan < 0x80000000u)
                    << "a query cleared at " << e.tickMs;
            ASSERT_EQ(m.blocks.size(), m.blocksWanted);
            EXPECT_EQ(m.blocks[0].samples, 25u);
            EXPECT_EQ(m.blocks[0].code, 0);
            ASSERT_TRUE(end);
            EXPECT_GE(m.blocks[0].tick - (*end - 100), 0u);
            EXPECT_LT(m.blocks[0].tick - (*end - 100), 0x80000000u) << "shown before the block ended";
            // The first block also reads the probe's rotation matrix: one more answer delay.
            EXPECT_LE(m.blocks[0].tick, *end + 3 * answerDelayMs + 160);
            if (m.blocksWanted > 1) {
                EXPECT_EQ(m.blocks[1].code, 0) << "a block was lost (overrun)";
                EXPECT_NE(m.blocks[1].start, m.blocks[0].start) << "a block shown twice";
                EXPECT_GE(m.blocks[1].tick, *end + kBlockMs);
                EXPECT_LE(m.blocks[1].tick, *end + kBlockMs + answerDelayMs + 100);
            }
        }
    }
}

// One block at a time, something that may set the probe up anew 10 s into the
// block's wait: the block a ":INIT" armed is fetched without a second ":INIT"
// only when nothing touched the probe (the setup cancelled); after "Offset"
// (the zeroing and a new set-up), the setup's "OK", a new range, or a change
// into or out of "ADC", the next block is a new one, started after the change,
// whole and on time, with no error.
TEST(AnsweringWaits, TheArmedBlockIsFetchedOnlyForAnUntouchedProbe) {
    struct Case {
        const char* name;
        uint8_t unitsBefore;
        std::function<void(panel::Panel&)> change;
        const char* dialogButton;  // the setup's, when the change opens it
        bool armedBlockFetched;
    } cases[] = {
        {"Offset", 0, [](panel::Panel& p) { p.userInput(ctl::Offset.label, panel::Value{true}); }, nullptr, false},
        {"setup OK", 0, [](panel::Panel& p) { p.userInput(ctl::SetupMeasure.label, panel::Value{true}); }, "OK", false},
        {"setup Cancel", 0, [](panel::Panel& p) { p.userInput(ctl::SetupMeasure.label, panel::Value{true}); }, "Cancel",
         true},
        {"a new range", 0, [](panel::Panel& p) { p.userInput(ctl::Range.label, panel::Value{uint16_t{2}}); }, nullptr,
         false},
        {"into ADC", 0, [](panel::Panel& p) { p.userInput(ctl::UnitsNum.label, panel::Value{kAdc}); }, nullptr, false},
        {"out of ADC", kAdc, [](panel::Panel& p) { p.userInput(ctl::UnitsNum.label, panel::Value{uint8_t{0}}); },
         nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeasureRun m;
        config::SettingsRecord settings = TimerSettings(false, 5000);
        settings.zorvixConfig.Units = c.unitsBefore;
        m.releaseHoldUntilABlock = true;
        if (c.dialogButton) m.dialogScript = [&c](test::DialogUser& u) { u.at(100, c.dialogButton); };
        std::optional<uint32_t> changedAt;
        sys::TimeStamp changedTime;
        m.onPump = [&] {
            if (changedAt || !m.blockBegan || m.r.clock.tickMs() - *m.blockBegan < 10'000) return;
            changedAt = m.r.clock.tickMs();
            changedTime = m.r.clock.now();
            c.change(*m.r.panel);
        };
        m.run(settings, Press::Tab, std::nullopt);

        EXPECT_FALSE(m.errorShown);
        ASSERT_TRUE(changedAt);

        ASSERT_EQ(m.blocks.size(), 1u);
        EXPECT_EQ(m.blocks[0].samples, 25u);
        EXPECT_EQ(m.blocks[0].code, 0);
        const size_t initsAfter = CountSince(m.bus, kInit, *changedAt);
        if (c.armedBlockFetched) {
            EXPECT_EQ(initsAfter, 0u);
            EXPECT_LT(m.blocks[0].start, changedTime) << "the block under way at the change";
            EXPECT_LE(m.blocks[0].tick - *m.blockBegan, kBlockMs + 100);
            continue;
        }
        // (A new set-up sends one ":INIT" of its own, for the time origin.)
        ASSERT_GE(initsAfter, 1u) << "the next block started anew";
        EXPECT_GE(m.blocks[0].start, changedTime) << "a block begun after the change";
        uint32_t initAt = 0;  // the last ":INIT": the block's
        for (const sim::TranscriptEntry& e : m.bus.transcript())
            if (e.text == kInit) initAt = e.tickMs;
        EXPECT_LT(initAt - *changedAt, 0x80000000u);
        EXPECT_GE(m.blocks[0].tick - initAt, kBlockMs - 100);
        EXPECT_LE(m.blocks[0].tick - initAt, kBlockMs + 100);
    }
}

// At the defaults (measuring continuously, 25 samples 40 ms apart: a block a
// second) the status byte is read a few times a block, from just before the
// block is due, not every 10 ms of it; the blocks still come one a second.
TEST(AnsweringWaits, TheStatusByteIsPolledOnlyOnceTheBlockIsDue) {
    test::ScenarioRun r;
    sim::SimulatedVisa bus(r.clock);
    test::WatchedVisa visa(bus);
    std::vector<uint32_t> shownAt;
    std::vector<size_t> pollsAt;
    r.closeWhen = [&](S s, const StateQueue&) {
        if (s == S::Plot) {
            shownAt.push_back(r.clock.tickMs());
            pollsAt.push_back(visa.statusBytesRead);
        }
        return shownAt.size() == 8;
    };
    ASSERT_FALSE(r.run(visa).status);
    EXPECT_EQ(r.count(S::ZorvixError), 0u);
    ASSERT_EQ(shownAt.size(), 8u);
    for (size_t i = 2; i < shownAt.size(); ++i) {
        SCOPED_TRACE("block " + std::to_string(i));
        EXPECT_LE(pollsAt[i] - pollsAt[i - 1], 4u);
        EXPECT_GE(shownAt[i] - shownAt[i - 1], 990u);
        EXPECT_LE(shownAt[i] - shownAt[i - 1], 1010u);
    }
}

// One block at a time ("Timer" without "cont."): 25 samples 2 s apart, the
// default time-out of 5000 ms, so the query is written 45 s into the block and
// its answer awaited for the last 5 s. A press before or after the query was
// written is handled at once; the block already under way is the one shown,
// when it is due, without a second ":INIT".
TEST(AnsweringWaits, SingleShotBlock) {
    PressDuringTheFirstBlock(TimerSettings(false, 5000), {2'013u, 30'027u, 46'031u, 49'917u}, 1);
}

// Measuring continuously ("Timer, cont."), 50 s a block with a 30000 ms
// time-out: the answer is awaited from 20 s into the block on. A press in the
// wait before the query and in the wait for its answer is handled at once; the
// block still arrives when it is due, and nothing is started.
TEST(AnsweringWaits, ContinuousBlockWithALongTimeOut) {
    PressDuringTheFirstBlock(TimerSettings(true, 30000), {10'013u, 25'027u, 45'031u}, 0);
}

namespace {

// A recording of `blocks` blocks of five lines in millitesla by the simulated
// probe; every value of block n is n + 1.
std::string Recording(uint32_t blocks) {
    std::string out(records::kRecordHeaderLine);
    for (uint32_t b = 0; b < blocks; ++b) {
        const std::string n = std::to_string(b), v = std::to_string(b + 1) + ".000000";
        for (int i = 0; i < 5; ++i)
            out += n + "\t" + v + "\t" + v + "\t" + v + "\t" + v + "\tMT\t25\t2024.05.17 08:03:0" + std::to_string(i) +
                   ".500000000\t0A5C0123\tx\r\n";
    }
    return out;
}

}  // namespace

// A replay with a 3 s playback delay: a press already waiting as the delay
// before block 1 begins, or 0.5, 1.5, 2.9 or 2.99 s into it, is handled at once;
// the replay then waits the rest of the delay and plays block 1, then block 2:
// none skipped, none played twice.
TEST(AnsweringWaits, PlaybackDelay) {
    constexpr uint32_t kBeforeTheDelay = 0;
    for (uint32_t atMs : {kBeforeTheDelay, 513u, 1'527u, 2'931u, 2'990u}) {
        for (Press kind : kPresses) {
            SCOPED_TRACE(std::string(Name(kind)) + " at " + std::to_string(atMs) + " ms");
            test::ScenarioRun r;
            sim::SimulatedVisa bus(r.clock);
            test::TempFolder folder;
            const std::filesystem::path file = folder / "Zorvix_Record.txt";
            test::WriteBytes(file, Recording(4));
            config::SettingsRecord settings = config::DefaultSettings();
            settings.uifConfig.RecordFilePath = file.string();
            settings.uifConfig.PlaybackDelay = records::kDelay3s;
            StoreSettings(r, settings);

            Presser presser{r, kind};
            std::vector<int> played;  // the block each plot of the replay showed
            std::vector<uint32_t> shownAt;
            std::optional<uint32_t> settledAt, reviewAt, secondDelay;
            r.runtime.setPumpHook([&, atMs] {
                if (atMs != kBeforeTheDelay) presser.pressAt(secondDelay, atMs);
            });
            r.closeWhen = [&](S s, const StateQueue&) {
                panel::Panel& p = *r.panel;
                const uint32_t now = r.clock.tickMs();
                presser.observe(s);
                if (s == S::Replay && played.size() == 1 && !secondDelay) {
                    secondDelay = now;
                    if (atMs == kBeforeTheDelay) presser.pressNow();
                }
                if (s == S::Plot && reviewAt) {
                    // Block n holds n + 1 mT in every value: (n + 1) x 1000 uT.
                    const std::vector<double> b = p.get(ctl::BArray);
                    played.push_back(b.empty() ? -1 : static_cast<int>(std::lround(b[0] / 1000.0)) - 1);
                    shownAt.push_back(now);
                }
                if (s != S::Idle) return false;
                if (!settledAt && r.count(S::CloseMessage) > 0) settledAt = now;
                if (settledAt && !reviewAt && now - *settledAt > 600) {
                    p.userInput(ctl::Review.label, panel::Value{true});
                    reviewAt = now;
                }
                return played.size() == 3;
            };
            ASSERT_FALSE(r.run(bus).status);

            presser.expectAnswered();
            ASSERT_TRUE(secondDelay);
            if (presser.ends()) {
                EXPECT_EQ(played, std::vector<int>{0});
                continue;
            }
            ASSERT_EQ(played, (std::vector<int>{0, 1, 2}));
            // Block 1 came once the whole delay had passed, counted across the
            // press (the rest of it after Hold's release).
            const uint32_t rest = 3000 - (*presser.pressedAt - *secondDelay);
            const uint32_t due = std::max(*secondDelay + 3000, presser.releasedAt.value_or(0) + rest);
            EXPECT_GE(shownAt[1] - *secondDelay, 3000u);
            EXPECT_LE(shownAt[1] - *secondDelay, due - *secondDelay + 100);
            EXPECT_GE(shownAt[2] - shownAt[1], 3000u);
            EXPECT_LE(shownAt[2] - shownAt[1], 3100u);
        }
    }
}

// The zeroing ("Offset") with a probe that takes 20 s for ":CAL:INIT": "X" or a
// close of the main window 1 s into the calibration gives it up at once (the
// query cleared, its answer never read, no error shown) and the program ends the
// way "X" ends it; Hold or a tab waits until the zeroing the user asked for has
// ended, and the zeroing completes as without the press, followed by "UI: Init".
TEST(AnsweringWaits, Zeroing) {
    constexpr uint32_t kNullingMs = 20'000;
    for (Press kind : kPresses) {
        SCOPED_TRACE(Name(kind));
        test::ScenarioRun r;
        sim::SimulatedVisa bus(r.clock);
        test::WatchedVisa visa(bus);
        bus.instrument().setOffsetNullingMs(kNullingMs);
        Presser presser{r, kind};
        std::optional<uint32_t> calibrationAt, settledAt;
        size_t initsBefore = 0, messagesBefore = 0;
        visa.onWrite = [&](const std::string& b) {
            if (b.rfind(":CAL:INIT", 0) == 0) calibrationAt = r.clock.tickMs();
        };
        r.runtime.setPumpHook([&] { presser.pressAt(calibrationAt, 1000); });
        r.closeWhen = [&](S s, const StateQueue&) {
            panel::Panel& p = *r.panel;
            presser.observe(s);
            if (s != S::Idle) return false;
            if (!settledAt && r.count(S::CloseMessage) > 0) {
                settledAt = r.clock.tickMs();
                initsBefore = r.count(S::Init);
                messagesBefore = r.count(S::Message);
                p.userInput(ctl::Offset.label, panel::Value{true});
            }
            const bool zeroed = r.count(S::Init) > initsBefore;
            return zeroed && presser.handledAt && (kind != Press::Hold || presser.releasedAt);
        };
        r.passLimit = 20000;
        ASSERT_FALSE(r.run(visa).status);
        ASSERT_TRUE(calibrationAt);
        ASSERT_TRUE(presser.pressedAt);
        EXPECT_EQ(r.count(S::ZorvixError), 0u);
        EXPECT_EQ(r.count(S::Message), messagesBefore) << "no message shown";
        EXPECT_TRUE(r.services.messages.empty());
        if (presser.ends()) {
            presser.expectAnswered();
            EXPECT_FALSE(r.runtime.stoppedAtOnce()) << "the run ended by itself";
            EXPECT_EQ(r.passes.back(), S::ResetUIF);
            EXPECT_EQ(r.count(S::Init), initsBefore) << "the probe is not set up again on the way out";
            EXPECT_FALSE(bus.instrument().offsetNulled()) << "the calibration was given up";
            const std::vector<sim::TranscriptEntry>& t = bus.transcript();
            const auto calibration = std::find_if(
                t.begin(), t.end(), [](const sim::TranscriptEntry& e) { return e.text.rfind(":CAL:INIT", 0) == 0; });
            ASSERT_GE(std::distance(calibration, t.end()), std::ptrdiff_t{2});
            EXPECT_EQ((calibration + 1)->kind, sim::TranscriptEntry::Kind::Clear) << "the query cleared, nothing read";
            EXPECT_TRUE(bus.instrument().asleep());
            continue;
        }
        // Handled once the zeroing had ended, which took its whole time.
        EXPECT_TRUE(bus.instrument().offsetNulled());
        ASSERT_TRUE(presser.handledAt);
        EXPECT_GE(*presser.handledAt - *calibrationAt, kNullingMs);
        EXPECT_LE(*presser.handledAt - *calibrationAt, kNullingMs + kAnswerMs);
    }
}
