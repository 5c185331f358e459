/*
 * Tests the message box as the controller handlers drive it. UIMessage shows the text in Message
 * only when it differs from the one last shown, and the Close button and UICloseMessage both hide
 * the box but treat a repeat of the same text differently. The file also covers the error and
 * initialising texts, the older-firmware warning, and the layout steps UIAdjustUIF and
 * UIFullScreen. Each scenario runs on a fresh MainFixture, whose services record the full-screen
 * requests; their count is how many times a box was shown.
 */
#include <gtest/gtest.h>

#include "controller/IdleHandlers.h"
#include "controller/StateCases.h"
#include "screen/MainPanelControls.h"
#include "screen/MessageBox.h"
#include "support/MainFixture.h"

using namespace hm;
using namespace hm::controller;
namespace ctl = screen::ctl;

namespace {

// One step of a message scenario.
enum class Step { Show, PressClose, CloseMessage };
// boxVisibleAfter is the visibility expected of both the Message and the Close controls once the
// step is done.
struct Action {
    Step step;
    std::string text;  // for Show: the text written before "UI: Message"
    bool boxVisibleAfter;
};

void Perform(test::MainFixture& f, const Action& a) {
    panel::Panel& p = f.panel();
    switch (a.step) {
        case Step::Show:
            p.set(ctl::Message, a.text);
            UIMessage(*f.ctx);
            break;
        case Step::PressClose: {
            // The press goes in as user input and is taken back off the queue with a zero wait,
            // then handed to OnClose as the event loop would hand it.
            p.userInput("Close", panel::Value{true});
            panel::Event e = p.waitForEvent(0);
            OnClose(*f.ctx, e);
            break;
        }
        case Step::CloseMessage: UICloseMessage(*f.ctx); break;
    }
}

}  // namespace

TEST(MessageProtocol, BoxShowsOnlyChangedTexts) {
    struct Case {
        const char* name;
        std::vector<Action> actions;
        size_t timesShown;
    } cases[] = {
        {"same text twice is shown once",
         {{Step::Show, "\nNo instrument\nconnected ", true}, {Step::Show, "\nNo instrument\nconnected ", true}},
         1},
        {"after CLOSE the same text is not shown again, a different one is",
         {{Step::Show, "A", true}, {Step::PressClose, "", false}, {Step::Show, "A", false}, {Step::Show, "B", true}},
         2},
        {"after UI: Close Message the same text shows again",
         {{Step::Show, "A", true}, {Step::CloseMessage, "", false}, {Step::Show, "A", true}},
         2},
        {"an empty text after closing shows nothing", {{Step::CloseMessage, "", false}, {Step::Show, "", false}}, 0},
        {"an empty text after a shown one counts as changed", {{Step::Show, "A", true}, {Step::Show, "", true}}, 2},
    };
    for (const auto& c : cases) {
        test::MainFixture f;
        for (size_t i = 0; i < c.actions.size(); ++i) {
            Perform(f, c.actions[i]);
            EXPECT_EQ(f.panel().control("Message").visible, c.actions[i].boxVisibleAfter) << c.name << ", step " << i;
            EXPECT_EQ(f.panel().control("Close").visible, c.actions[i].boxVisibleAfter) << c.name << ", step " << i;
        }
        // Every show makes exactly one full-screen request, so the recorded requests give the
        // count.
        EXPECT_EQ(f.services.fullScreenCalls.size(), c.timesShown) << c.name;
    }
}

TEST(MessageProtocol, ShowingPutsTheKeyboardAway) {
    test::MainFixture f;
    panel::Panel& p = f.panel();
    p.set(ctl::Keyboard, true);
    p.set(ctl::Message, std::string("hello"));
    // Showing turns the keyboard off, asks for no keyboard, no keyboard button and no full screen,
    // copies the text into MessageT1 and leaves Close false.
    UIMessage(*f.ctx);
    EXPECT_FALSE(p.get(ctl::Keyboard));
    ASSERT_EQ(f.services.fullScreenCalls.size(), 1u);
    EXPECT_FALSE(f.services.fullScreenCalls[0].showKeyboard);
    EXPECT_FALSE(f.services.fullScreenCalls[0].showKeyboardButton);
    EXPECT_FALSE(f.services.fullScreenCalls[0].fullScreen);
    EXPECT_EQ(p.get(ctl::MessageT1), "hello");
    EXPECT_FALSE(p.get(ctl::Close));
}

TEST(MessageTexts, ErrorCodeTextAndInitializing) {
    // The text is "Code", the number, a blank line, then the source name, and an empty source
    // still keeps the blank line.
    EXPECT_EQ(screen::ErrorCodeText({true, -1073807339, "VisaRead"}), "Code -1073807339\n\nVisaRead");
    EXPECT_EQ(screen::ErrorCodeText({true, 7, ""}), "Code 7\n\n");

    test::MainFixture f;
    // Without the flag it writes the text and queues Message before InitStart; with it, it clears
    // OlderFw, leaves Message untouched and queues only InitStart.
    EXPECT_EQ(screen::InitializingMessage(*f.ctx, false), (StateQueue{UIState::Message, UIState::InitStart}));
    EXPECT_EQ(f.panel().get(ctl::Message), "\nInitializing... ");
    f.panel().set(ctl::Message, std::string("other"));
    f.panel().set(ctl::OlderFw, true);
    EXPECT_EQ(screen::InitializingMessage(*f.ctx, true), (StateQueue{UIState::InitStart}));
    EXPECT_FALSE(f.panel().get(ctl::OlderFw));
    EXPECT_EQ(f.panel().get(ctl::Message), "other");
}

TEST(MessageTexts, OlderFirmwareBoxOncePerProbe) {
    test::MainFixture f;
    const std::string text = screen::OlderFirmwareText();
    // The text begins with this fixed sentence and its last line is exactly
    // FirmwareDownloadAddress().
    EXPECT_EQ(text.rfind("Firmware is too old.\nPlease download and install v 3.x or later from\n", 0), 0u);
    EXPECT_EQ(text.substr(text.rfind('\n') + 1), screen::FirmwareDownloadAddress());
    const uint32_t before = f.clock.tickMs();
    // The first call shows the box, waits at least 200 ms on the fixture clock and records the
    // serial; the call with true shows nothing more.
    screen::OlderFirmwareWarning(*f.ctx, false, "0A5C0123", text);
    EXPECT_EQ(f.services.messages, std::vector<std::string>{text});
    EXPECT_GE(f.clock.tickMs() - before, 200u);  // the pause after the box
    EXPECT_EQ(f.panel().get(ctl::SerialNoOlderFw), "0A5C0123");
    screen::OlderFirmwareWarning(*f.ctx, true, "0A5C0123", text);
    EXPECT_EQ(f.services.messages.size(), 1u);
}

TEST(Layout, AdjustUIFAndFullScreen) {
    test::MainFixture f;
    panel::Panel& p = f.panel();
    p.set(ctl::Hold, true);
    p.set(ctl::HoldPlot, true);
    p.set(ctl::TabControl, uint16_t{ctl::kSetup});
    p.edit("Time Plot").chart->appendPoint({1, 2, 3, 4, 5, 6});
    // UIAdjustUIF releases both holds, moves from Setup to the Numeric tab, hides Time Plot in
    // Sweep mode with its points dropped, shows the sample plot and keyboard, and builds the
    // settings path from executableDir.
    UIAdjustUIF(*f.ctx);
    EXPECT_FALSE(p.get(ctl::Hold));
    EXPECT_FALSE(p.get(ctl::HoldPlot));
    EXPECT_EQ(p.get(ctl::TabControl), ctl::kNumeric);
    const auto& time = p.control("Time Plot");
    EXPECT_FALSE(time.visible);
    EXPECT_EQ(time.chart->updateMode(), panel::ChartUpdateMode::Sweep);
    EXPECT_EQ(time.chart->appended(), 0u);
    EXPECT_EQ(time.chart->xMax, 6.0);
    EXPECT_TRUE(p.control("Sample plot").visible);
    EXPECT_TRUE(p.control("Keyboard").visible);
    EXPECT_EQ(p.get(ctl::SettingsFilePath), (f.ctx->executableDir / "ZorvixSettings_00000000.set").string());

    p.set(ctl::Keyboard, true);
    // With Keyboard on, full screen is requested together with the keyboard and its button.
    UIFullScreen(*f.ctx);
    ASSERT_FALSE(f.services.fullScreenCalls.empty());
    auto call = f.services.fullScreenCalls.back();
    EXPECT_TRUE(call.showKeyboard && call.showKeyboardButton && call.fullScreen);
}
