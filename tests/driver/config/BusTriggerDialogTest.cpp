// The bus-trigger dialog run headless on the simulated instrument: a scripted
// user presses its buttons in virtual time.
#include <gtest/gtest.h>

#include "driver/BusTriggerPanel.h"
#include "driver/TRIGger.h"
#include "driver/WaitForBusTrigger.h"
#include "support/SimFixture.h"

using namespace hm;
using namespace hm::driver;
using hm::test::DialogUser;
using hm::test::SimFixture;

namespace {

// Runs the bus-trigger dialog headless against a simulated instrument armed for a block of
// bus-triggered samples, with a DialogUser pressing buttons at scheduled virtual milliseconds.
// Each test arms with ArmBusBlock, then calls WaitForBusTrigger with a time-out, an incoming
// error, the initial hold, the requested count, the resource and a help callback. The checks cover
// the returned count, hold and error, the triggers the session received and the exchanges sent.
// kClean is the empty error record, standing for no incoming error.
const sys::ErrorRecord kClean{};
// A help callback that ignores the page, for tests that do not look at help.
const ShowHelpPage kNoHelp = [](int32_t) {};

// The instrument waits for bus triggers: a block of `count` samples is armed.
void ArmBusBlock(SimFixture& f, uint16_t count) {
    // Sets up a bus-triggered block of `count` samples and starts it, stopping the helper on any
    // error; the transcript is cleared afterwards so later checks see only the dialog's exchanges.
    TriggerSetup setup{TriggerSource::BUS, count, 0.1, false};
    ASSERT_FALSE(TRIGger(f.io, kClean, f.resource, TriggerFunction::Setup, 1000, setup).errorOut.status);
    ASSERT_FALSE(TRIGger(f.io, kClean, f.resource, TriggerFunction::INITiate).errorOut.status);
    f.visa.clearTranscript();
}

// Looks only at the first abort-with-status exchange and reports whether it used a 1000 ms
// time-out; false when none was sent.
bool AbortSent(const SimFixture& f) {
    for (const auto& s : f.sent())
        if (s.text == ":ABOR;*STB?") return s.timeoutMs == 1000;
    return false;
}

}  // namespace

// Requested 3 with 5 presses stops at 3, and requested 0 still ends after the first trigger.
// Triggers go to the session directly, so no text exchange appears.
TEST(BusTriggerDialog, TriggersUpToTheRequestedCountEndTheDialog) {
    struct Case {
        uint16_t requested;
        int presses, expectedTriggers;
    } cases[] = {{3, 5, 3}, {1, 3, 1}, {0, 3, 1}};
    for (const auto& c : cases) {
        SimFixture f;
        ArmBusBlock(f, 3);
        DialogUser user(f);
        user.triggers(c.presses);
        WaitForBusTriggerResult r = WaitForBusTrigger(f.io, 5000, kClean, false, c.requested, f.resource, kNoHelp);
        EXPECT_EQ(r.errorOut, kClean) << c.requested;
        EXPECT_EQ(r.triggers, c.expectedTriggers);
        EXPECT_FALSE(r.holdOut);
        EXPECT_FALSE(r.windowClosed);
        EXPECT_EQ(r.dupVisaResource, f.resource);
        EXPECT_EQ(f.triggersReceived(), size_t(c.expectedTriggers));
        EXPECT_TRUE(f.sent().empty()) << "no exchange: the triggers go to the session directly";
        EXPECT_EQ(user.dialogsOpened, 1);
        EXPECT_EQ(user.dialogsClosed, 1);
        EXPECT_TRUE(f.runtime.openWindows().empty());
        // Unlike the setup dialog, this one hides both the keyboard and its button.
        ASSERT_FALSE(f.services.fullScreenCalls.empty());
        EXPECT_FALSE(f.services.fullScreenCalls.front().showKeyboard);
        EXPECT_FALSE(f.services.fullScreenCalls.front().showKeyboardButton);
        EXPECT_TRUE(f.services.fullScreenCalls.front().fullScreen);
    }
}

TEST(BusTriggerDialog, ThreeTriggersCompleteTheInstrumentsBlock) {
    SimFixture f;
    ArmBusBlock(f, 3);
    EXPECT_TRUE(f.instrument().acquisitionArmed());
    DialogUser user(f);
    user.triggers(3);
    WaitForBusTriggerResult r = WaitForBusTrigger(f.io, 5000, kClean, false, 3, f.resource, kNoHelp);
    EXPECT_EQ(r.errorOut, kClean);
    EXPECT_EQ(r.triggers, 3);
    // Three triggers fill the three-sample block, after which the instrument is no longer armed.
    EXPECT_EQ(f.instrument().samplesTaken(), 3u);
    EXPECT_FALSE(f.instrument().acquisitionArmed());
}

// One trigger at 100 ms, then either Cancel at 300 ms or nothing until the 1000 ms time-out; both
// end with hold out set, one trigger counted and an abort sent.
TEST(BusTriggerDialog, CancelAndTimeOutAbortTheInstrumentAndGiveTheirErrors) {
    struct Case {
        const char* name;
        bool cancel;
        sys::ErrorRecord expected;
    } cases[] = {
        {"cancel", true, {true, static_cast<int32_t>(0xBFFF0030), "User cancelled triggers"}},
        {"time-out", false, {true, static_cast<int32_t>(0xBFFF0015), "Timeout waiting for trigger"}},
    };
    for (const auto& c : cases) {
        SimFixture f;
        ArmBusBlock(f, 3);
        DialogUser user(f);
        user.at(100, "Trigger");
        if (c.cancel) user.at(300, "Cancel");
        WaitForBusTriggerResult r = WaitForBusTrigger(f.io, 1000, kClean, false, 3, f.resource, kNoHelp);
        EXPECT_EQ(r.errorOut, c.expected) << c.name;
        EXPECT_TRUE(r.holdOut) << c.name;
        EXPECT_EQ(r.triggers, 1) << c.name;
        EXPECT_EQ(f.triggersReceived(), 1u) << c.name;
        EXPECT_TRUE(AbortSent(f)) << c.name;
        EXPECT_FALSE(f.instrument().acquisitionArmed()) << c.name;
        EXPECT_EQ(user.dialogsClosed, 1) << c.name;
    }
}

// With a 500 ms time-out, the press at 400, Help at 800 and the press at 1200 each restart it; no
// gap reaches 500 ms until after the last press.
TEST(BusTriggerDialog, EveryPressStartsTheTimeOutAnew) {
    SimFixture f;
    ArmBusBlock(f, 5);
    DialogUser user(f);
    const uint32_t opened = f.clock.tickMs();
    user.at(400, "Trigger");
    user.at(800, "Help");
    user.at(1200, "Trigger");
    WaitForBusTriggerResult r = WaitForBusTrigger(f.io, 500, kClean, false, 5, f.resource, kNoHelp);
    EXPECT_EQ(r.errorOut.code, static_cast<int32_t>(0xBFFF0015));
    EXPECT_EQ(r.triggers, 2);
    // The time-out came 500 ms after the last press, not 500 ms after opening.
    ASSERT_FALSE(f.visa.transcript().empty());
    EXPECT_EQ(f.visa.transcript().back().text, ":ABOR;*STB?");
    // 1200 + 500 = 1700 ms after opening: the abort is the last exchange and marks the time-out.
    EXPECT_EQ(f.visa.transcript().back().tickMs - opened, 1700u);
}

TEST(BusTriggerDialog, ReleasesOfButtonsDoNothing) {
    SimFixture f;
    ArmBusBlock(f, 2);
    DialogUser user(f);
    // The false argument makes these releases; only the two triggers from triggers(2, 100) are
    // counted.
    user.at(50, "Cancel", false);
    user.at(60, "Trigger", false);
    user.triggers(2, 100);
    WaitForBusTriggerResult r = WaitForBusTrigger(f.io, 5000, kClean, false, 2, f.resource, kNoHelp);
    EXPECT_EQ(r.errorOut, kClean);
    EXPECT_EQ(r.triggers, 2);
    EXPECT_EQ(f.triggersReceived(), 2u);
}

// Hold out takes hold in's value at each trigger: switched on at 260, before the last trigger at
// 300, it gives true.
TEST(BusTriggerDialog, HoldInIsCopiedAtEveryTrigger) {
    SimFixture f;
    ArmBusBlock(f, 3);
    DialogUser user(f);
    user.at(100, "Trigger");
    user.at(150, "Hold In", true);
    user.at(200, "Trigger");
    user.at(250, "Hold In", false);
    user.at(260, "Hold In", true);
    user.at(300, "Trigger");
    WaitForBusTriggerResult r = WaitForBusTrigger(f.io, 5000, kClean, false, 3, f.resource, kNoHelp);
    EXPECT_TRUE(r.holdOut);

    // Starting with hold in true and switching it off at 150, before the last trigger at 200,
    // gives false.
    SimFixture g;
    ArmBusBlock(g, 2);
    DialogUser user2(g);
    user2.at(100, "Trigger");
    user2.at(150, "Hold In", false);
    user2.at(200, "Trigger");
    r = WaitForBusTrigger(g.io, 5000, kClean, true, 2, g.resource, kNoHelp);
    EXPECT_FALSE(r.holdOut) << "the hold given in was switched off before the last trigger";
}

// With an incoming error, presses are still counted and end the dialog at 2, but no trigger
// reaches the session and the error comes back unchanged.
TEST(BusTriggerDialog, IncomingErrorSendsNothingButCounts) {
    const sys::ErrorRecord incoming{true, 205, "Over range"};
    SimFixture f;
    ArmBusBlock(f, 3);
    DialogUser user(f);
    user.triggers(2);
    WaitForBusTriggerResult r = WaitForBusTrigger(f.io, 5000, incoming, false, 2, f.resource, kNoHelp);
    EXPECT_EQ(r.errorOut, incoming);
    EXPECT_EQ(r.triggers, 2);
    EXPECT_EQ(f.triggersReceived(), 0u);

    // Cancel replaces it, and no ":ABOR" goes out.
    SimFixture g;
    // Not armed here: Cancel replaces the incoming error with the cancel code, and nothing, not
    // even an abort, is sent.
    DialogUser user2(g);
    user2.at(100, "Cancel");
    r = WaitForBusTrigger(g.io, 5000, incoming, false, 2, g.resource, kNoHelp);
    EXPECT_EQ(r.errorOut.code, static_cast<int32_t>(0xBFFF0030));
    EXPECT_TRUE(g.sent().empty());
}

// Unplugged after arming, the first trigger fails with a lost connection from VisaTrig; the later
// presses are still counted up to 3 and that error is the one returned.
TEST(BusTriggerDialog, AFailedTriggerSkipsTheLaterOnesAndComesOut) {
    SimFixture f;
    ArmBusBlock(f, 3);
    f.visa.unplug(f.instrument().config().serial);
    DialogUser user(f);
    user.at(100, "Trigger");
    user.at(200, "Help");
    user.at(300, "Trigger");
    user.at(400, "Trigger");
    WaitForBusTriggerResult r = WaitForBusTrigger(f.io, 5000, kClean, false, 3, f.resource, kNoHelp);
    EXPECT_TRUE(r.errorOut.status);
    EXPECT_EQ(r.errorOut.code, visa::kErrorConnectionLost);
    EXPECT_EQ(r.errorOut.source, "VisaTrig");
    EXPECT_EQ(r.triggers, 3);
}

// Help passes page 6 to the callback and leaves the error clean; the trigger at 200 then ends the
// dialog.
TEST(BusTriggerDialog, HelpShowsPageSixAndTheDialogGoesOn) {
    SimFixture f;
    ArmBusBlock(f, 1);
    DialogUser user(f);
    user.at(100, "Help");
    user.at(200, "Trigger");
    std::vector<int32_t> pagesShown;
    const ShowHelpPage showHelpPage = [&](int32_t page) { pagesShown.push_back(page); };
    WaitForBusTriggerResult r = WaitForBusTrigger(f.io, 5000, kClean, false, 1, f.resource, showHelpPage);
    EXPECT_EQ(pagesShown, std::vector<int32_t>{6});
    EXPECT_EQ(r.errorOut, kClean) << "the help dialog's error is not taken";
    EXPECT_EQ(r.triggers, 1);
    EXPECT_EQ(user.pendingActions(), 0u);
}

// A time-out of -1 sets no limit: a press after 600000 ms, ten minutes, is still taken.
TEST(BusTriggerDialog, NegativeTimeOutWaitsWithoutLimit) {
    SimFixture f;
    ArmBusBlock(f, 1);
    DialogUser user(f);
    user.at(600000, "Trigger");
    WaitForBusTriggerResult r = WaitForBusTrigger(f.io, -1, kClean, false, 1, f.resource, kNoHelp);
    EXPECT_EQ(r.errorOut, kClean);
    EXPECT_EQ(r.triggers, 1);
}

// A time-out of 0 ends the dialog before the press at 10 ms, with no trigger counted.
TEST(BusTriggerDialog, ZeroTimeOutEndsAtOnce) {
    SimFixture f;
    ArmBusBlock(f, 1);
    DialogUser user(f);
    user.at(10, "Trigger");
    WaitForBusTriggerResult r = WaitForBusTrigger(f.io, 0, kClean, false, 1, f.resource, kNoHelp);
    EXPECT_EQ(r.errorOut.code, static_cast<int32_t>(0xBFFF0015));
    EXPECT_EQ(r.triggers, 0);
}

// closeAt closes the dialog's window through the platform: windowClosed is set, and no abort with
// the 1000 ms time-out is sent.
TEST(BusTriggerDialog, ClosingTheWindowThroughThePlatformEndsItWithoutOutputs) {
    SimFixture f;
    ArmBusBlock(f, 3);
    DialogUser user(f);
    user.at(100, "Trigger");
    user.closeAt(200);
    WaitForBusTriggerResult r = WaitForBusTrigger(f.io, 5000, kClean, false, 3, f.resource, kNoHelp);
    EXPECT_TRUE(r.windowClosed);
    EXPECT_EQ(user.dialogsClosed, 1);
    EXPECT_TRUE(f.runtime.openWindows().empty());
    EXPECT_FALSE(AbortSent(f)) << "a closing application aborts nothing";
}

// Checks each control's rectangle and button text; both hold controls read "Hold".
TEST(BusTriggerDialog, PanelLayout) {
    SimFixture f;
    auto p = bustrig::BusTriggerPanelData(f.runtime);
    struct Case {
        const char* label;
        panel::Rect rect;
        const char* text;
    } cases[] = {
        {"Help", {12, 72, 42, 18}, "Help"},
        {"Cancel", {66, 72, 48, 18}, "Cancel"},
        {"Hold In", {125, 72, 42, 18}, "Hold"},
        {"Trigger", {180, 72, 48, 18}, "Trigger"},
        {"Hold Out", {126, 102, 42, 18}, "Hold"},
        {"Triggers", {146, 14, 80, 12}, ""},
        {"No. requested", {146, 44, 80, 12}, ""},
        {"Timeout (ms)", {23, 26, 60, 15}, ""},  // room for its number in the dialog's font
        {"Error in (no error)", {54, 191, 67, 60}, ""},
        {"Error out", {168, 191, 63, 54}, ""},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(p->has(c.label)) << c.label;
        EXPECT_EQ(p->control(c.label).rect, c.rect) << c.label;
        EXPECT_EQ(p->control(c.label).buttonText, c.text) << c.label;
    }
    EXPECT_FALSE(p->control("VISA resource").visible);
    // Only Cancel, Trigger and Help raise events, in that order; Hold In is not among them.
    EXPECT_EQ(p->registeredEvents(), (std::vector<std::string>{"Cancel", "Trigger", "Help"}));
    EXPECT_TRUE(panel::IsUserInput(p->control("Hold In").kind));
    // Hold Out is disabled, so the user cannot change it.
    EXPECT_NE(p->control("Hold Out").disabled, 0) << "an indicator the user cannot press";
    // Building the panel must leave no internal failure recorded in the runtime.
    EXPECT_FALSE(f.runtime.internalFailure().has_value());
}
