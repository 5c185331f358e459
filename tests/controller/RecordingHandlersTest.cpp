// The idle state's handlers of the "File" page: "Record" and "Review" with their
// debounce, the replay range, the comment and the playback delay.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "controller/IdleHandlers.h"
#include "controller/StateCases.h"
#include "measure/RunningMaxima.h"
#include "records/RecordingButtons.h"
#include "screen/HoldButton.h"
#include "screen/MainPanelControls.h"
#include "support/FilePageFixture.h"
#include "support/StatePrinting.h"
#include "support/StoredMaxima.h"

using namespace hm;
using namespace hm::controller;
using S = UIState;
namespace ctl = screen::ctl;

namespace {

struct FilePage : test::FilePageFixture {
    // A press by the user, handled by the idle state at tick `tick`.
    StateQueue press(std::string_view label, panel::Value value, uint32_t tick) {
        clock.advance(tick - clock.tickMs());
        panel().userInput(label, value);
        return SMIdle(*ctx, 0);
    }
};

}  // namespace

TEST(Debounce, ReviewPressesWithin500msAreRefusedAcrossTheTickWrap) {
    // (The 100 ms of Hold and "Record" are the Hold buttons' tests.)
    struct Case {
        uint32_t debounce, now;
        bool accepted;
    } cases[] = {
        {1000, 1300, false},
        {1000, 1500, false},
        {1000, 1501, true},
        // The tick count wraps at 2^32 ms (49.7 days): 256 ms before it, then after.
        {0xFFFFFF00u, 0xF4u, false},
        {0xFFFFFF00u, 0xF5u, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(screen::PressAccepted(c.now, c.debounce, records::kReviewDebounceMs), c.accepted)
            << c.debounce << " -> " << c.now;
}

TEST(RecordHandler, ASecondPressWithin100msIsUndoneWithoutABeep) {
    FilePage f;
    panel::Panel& p = f.panel();
    f.useNewFile();  // switching on reads the recording file
    p.set(ctl::Debounce, uint32_t{0});
    EXPECT_EQ(f.press("Record", panel::Value{true}, 5000), StateQueue{});
    EXPECT_TRUE(p.get(ctl::Record));
    EXPECT_EQ(f.services.beeps, 1);
    EXPECT_EQ(p.get(ctl::Debounce), 5000u);

    EXPECT_EQ(f.press("Record", panel::Value{false}, 5080), StateQueue{});
    EXPECT_TRUE(p.get(ctl::Record)) << "the refused press is put back";
    EXPECT_EQ(f.services.beeps, 1);
    EXPECT_EQ(p.get(ctl::Debounce), 5000u);

    EXPECT_EQ(f.press("Record", panel::Value{false}, 5101), StateQueue{});
    EXPECT_FALSE(p.get(ctl::Record));
    EXPECT_EQ(f.services.beeps, 2);
}

TEST(RecordHandler, PressesAcrossTheTickWrap) {
    FilePage f;
    panel::Panel& p = f.panel();
    f.useNewFile();
    f.clock.advance(0xFFFFFFF0u - f.clock.tickMs());
    p.set(ctl::Debounce, f.clock.tickMs());
    f.clock.advance(0x60);  // 0x50 after the wrap: 96 ms later
    p.userInput("Record", panel::Value{true});
    SMIdle(*f.ctx, 0);
    EXPECT_FALSE(p.get(ctl::Record));
    f.clock.advance(5);
    p.userInput("Record", panel::Value{true});
    SMIdle(*f.ctx, 0);
    EXPECT_TRUE(p.get(ctl::Record));
}

TEST(ReviewHandler, AcceptedAfter500msOfAnyDebouncedPress) {
    struct Case {
        uint32_t sinceLastPress;
        bool accepted;
    } cases[] = {{300, false}, {500, false}, {600, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sinceLastPress);
        FilePage f;
        panel::Panel& p = f.panel();
        // Recording while a Hold press was taken (the dead time is shared).
        p.set(ctl::Debounce, uint32_t{10000});
        p.set(ctl::Record, true);
        p.set(ctl::RecordLight, true);
        p.set(ctl::FileOffset, int32_t{512});
        EXPECT_EQ(f.press("Review", panel::Value{true}, 10000 + c.sinceLastPress), StateQueue{S::ClearPlot});
        EXPECT_EQ(p.get(ctl::Review), c.accepted);
        EXPECT_EQ(p.get(ctl::Record), !c.accepted);
        EXPECT_EQ(p.get(ctl::RecordLight), !c.accepted);
        EXPECT_EQ(p.get(ctl::FileOffset), c.accepted ? -1 : 512);
        EXPECT_EQ(p.get(ctl::Debounce), c.accepted ? 10000 + c.sinceLastPress : 10000u);
        EXPECT_EQ(f.services.beeps, c.accepted ? 1 : 0);
        // The rate lamps show yellow whether on or off while reviewing.
        for (std::string_view lamp : {"Rate File", "Rate Plot", "Rate Num", "Rate Setup"}) {
            EXPECT_EQ(p.control(lamp).onColour, c.accepted ? 0x00FFFFu : panel::kRed) << lamp;
            EXPECT_EQ(p.control(lamp).offColour, c.accepted ? 0x00FFFFu : panel::kBlack) << lamp;
        }
    }
}

TEST(ReviewHandler, AnAcceptedPressClearsOnlyTheRawDisplaysMaxima) {
    FilePage f;
    measure::RunningMaximaStores& maxima = measure::RunningMaximaOf(*f.ctx);
    test::FillMaxima(maxima);
    std::vector<double> expected = test::StoredMaxima(maxima);
    std::fill(expected.begin() + 8, expected.begin() + 12, 0.0);  // "Raw": B, Bx, By, Bz
    f.press("Review", panel::Value{true}, 10000);
    ASSERT_TRUE(f.panel().get(ctl::Review));
    EXPECT_EQ(test::StoredMaxima(maxima), expected) << "sDev, P-P and the spectra keep theirs";
}

TEST(ReviewHandler, TurningReviewOffRestoresTheRateLamps) {
    FilePage f;
    panel::Panel& p = f.panel();
    f.press("Review", panel::Value{true}, 10000);
    ASSERT_TRUE(p.get(ctl::Review));
    EXPECT_EQ(f.press("Review", panel::Value{false}, 10200), StateQueue{S::ClearPlot});
    EXPECT_TRUE(p.get(ctl::Review)) << "within 500 ms: undone";
    EXPECT_EQ(f.press("Review", panel::Value{false}, 10600), StateQueue{S::ClearPlot});
    EXPECT_FALSE(p.get(ctl::Review));
    EXPECT_EQ(p.control("Rate Setup").onColour, panel::kRed);
    EXPECT_EQ(p.control("Rate Setup").offColour, panel::kBlack);
    EXPECT_EQ(f.services.beeps, 2);
}

TEST(ReplayRangeHandlers, StartAndEndStayWithinTheRecordedBlocks) {
    struct Case {
        const char* label;
        uint32_t value;
        uint32_t start, end, curBlock;  // before
        uint32_t startAfter, endAfter;
        StateQueue request;
    } cases[] = {
        {"Starting block slide", 40, 0, 25, 26, 25, 25, {S::ClearPlot}},
        {"Starting block", 40, 0, 25, 26, 25, 25, {}},
        {"Starting block", 7, 0, 25, 26, 7, 25, {}},
        {"Ending block slide", 3, 7, 20, 30, 7, 7, {}},
        {"Ending block", 100, 0, 20, 30, 0, 29, {}},
        {"Ending block", 100, 0, 0, 0, 0, 0, {}},
        // The start lies beyond the last block: the end is held between the two.
        {"Ending block", 100, 12, 12, 5, 12, 12, {}},
        {"Ending block", 0, 12, 12, 5, 12, 4, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.label) + " " + std::to_string(c.value));
        FilePage f;
        panel::Panel& p = f.panel();
        p.set(ctl::StartingBlockSlide, c.start);
        p.set(ctl::StartingBlock, c.start);
        p.set(ctl::EndingBlockSlide, c.end);
        p.set(ctl::EndingBlock, c.end);
        p.set(ctl::CurBlock, c.curBlock);
        p.set(ctl::FileOffset, int32_t{300});
        EXPECT_EQ(f.press(c.label, panel::Value{c.value}, 5000), c.request);
        // The slide's own handlers raise the numeric's event; run it too.
        f.runPendingHandlers();
        EXPECT_EQ(p.get(ctl::StartingBlockSlide), c.startAfter);
        EXPECT_EQ(p.get(ctl::StartingBlock), c.startAfter);
        EXPECT_EQ(p.get(ctl::EndingBlockSlide), c.endAfter);
        EXPECT_EQ(p.get(ctl::EndingBlock), c.endAfter);
        // Every move of the start makes the replay search its block again.
        const bool startMoved = std::string(c.label).rfind("Starting", 0) == 0;
        EXPECT_EQ(p.get(ctl::FileOffset), startMoved ? -1 : 300);
    }
}

TEST(ReplayRangeHandlers, TheReplaysOwnStepKeepsThePositionItFound) {
    // The replay moves the slide to the block it goes on to, writes "Starting
    // block" as a value change and keeps where that block starts: its handler
    // leaves that position. A block the user picks is searched for.
    struct Case {
        const char* what;
        const char* label;
        uint32_t value;
        bool replaysOwnStep;  // the slide already holds the value
        int32_t offsetAfter;
    } cases[] = {
        {"the replay goes on to block 6", "Starting block", 6, true, 300},
        {"the user types block 9", "Starting block", 9, false, -1},
        {"the user moves the slide to block 6", "Starting block slide", 6, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FilePage f;
        panel::Panel& p = f.panel();
        p.set(ctl::EndingBlockSlide, uint32_t{20});
        p.set(ctl::CurBlock, uint32_t{21});
        p.set(ctl::StartingBlockSlide, c.replaysOwnStep ? c.value : uint32_t{5});
        p.set(ctl::FileOffset, int32_t{300});
        if (c.replaysOwnStep && std::string_view(c.label) == "Starting block") {
            p.signal(ctl::StartingBlock, c.value);
        } else {
            p.userInput(c.label, panel::Value{c.value});
        }
        f.runPendingHandlers();
        EXPECT_EQ(p.get(ctl::StartingBlockSlide), c.value);
        EXPECT_EQ(p.get(ctl::StartingBlock), c.value);
        EXPECT_EQ(p.get(ctl::FileOffset), c.offsetAfter);
    }
}

TEST(FilePageHandlers, CommentAndDelayGoToTheSettings) {
    FilePage f;
    panel::Panel& p = f.panel();
    EXPECT_EQ(f.press("Record comment", panel::Value{std::string("north wall")}, 2000), StateQueue{});
    EXPECT_EQ(p.get(ctl::UIFConfig).RecordComment, "north wall");
    EXPECT_EQ(f.press("Playback Delay", panel::Value{uint8_t{2}}, 3000), StateQueue{});
    EXPECT_EQ(p.get(ctl::UIFConfig).PlaybackDelay, 2);
    EXPECT_EQ(p.get(ctl::UIFConfig).RecordComment, "north wall");
}

// The entry takes a comment only as long as a record line carries it (a longer
// one would make every "Record" fail): the end of a longer one is cut off, never
// in the middle of a character, the entry shows what is kept and a message says so.
TEST(FilePageHandlers, ACommentTooLongForARecordLineIsCutWithAMessage) {
    const size_t longest = 64856;
    const std::string euro = "\xE2\x82\xAC";  // three bytes
    struct Case {
        const char* name;
        std::string typed;
        size_t kept;
    } cases[] = {
        {"the longest", std::string(longest, 'a'), longest},
        {"one byte more", std::string(longest + 1, 'a'), longest},
        {"a character across the limit", std::string(longest - 1, 'a') + euro, longest - 1},
        {"a character ending at the limit", std::string(longest - 3, 'a') + euro + "b", longest},
        {"1 MB", std::string(1000000, 'a'), longest},
    };
    for (const Case& c : cases) {
        FilePage f;
        panel::Panel& p = f.panel();
        p.userInput("Record comment", panel::Value{c.typed});
        const StateQueue request = SMIdle(*f.ctx, 0);
        const std::string kept = c.typed.substr(0, c.kept);
        EXPECT_EQ(p.get(ctl::UIFConfig).RecordComment, kept) << c.name;
        EXPECT_EQ(p.get(ctl::RecordComment), kept) << c.name;
        if (c.kept == c.typed.size()) {
            EXPECT_EQ(request, StateQueue{}) << c.name;
        } else {
            EXPECT_EQ(request, StateQueue{S::Message}) << c.name;
            EXPECT_EQ(p.get(ctl::Message),
                      "Record comment:\ntoo long for a record line\n(at most 64856 bytes):\nits end is cut off.")
                << c.name;
        }
    }
}

TEST(FilePageHandlers, SetRecordFileRunsTheDialogOnAPressOnly) {
    FilePage f;
    sys::FileDialogResult answer;
    answer.cancelled = false;
    answer.path = f.file;
    f.services.dialogAnswers.push_back(answer);
    EXPECT_EQ(f.press("Set Record file", panel::Value{true}, 2000), StateQueue{S::FullScreen});
    EXPECT_TRUE(std::filesystem::is_regular_file(f.file));
    EXPECT_FALSE(f.panel().get(ctl::SetRecordFile));
    EXPECT_EQ(f.press("Set Record file", panel::Value{false}, 3000), StateQueue{});
    EXPECT_EQ(f.services.dialogRequests.size(), 1u);
}
