// The whole application on the simulated probe in virtual time, drawn by the
// Qt view offscreen, its windows closed the way the desktop closes them (the
// window's close event): each dialog's window cancels that dialog and the
// application measures on; the main window ends it the way "X" does.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "controller/MainLoop.h"
#include "platform/qt/PanelWindow.h"
#include "platform/qt/QtApp.h"
#include "platform/qt/QtView.h"
#include "platform/sim/SimulatedVisa.h"
#include "platform/system/Clock.h"
#include "platform/system/Files.h"
#include "records/SettingsFile.h"
#include "screen/MainPanelControls.h"
#include "support/StatePrinting.h"
#include "support/TestFolders.h"

namespace hm {
namespace {

using controller::UIState;
namespace ctl = screen::ctl;

// Plays the user: presses a main-window button at an idle wait, closes the
// dialog it opens through the platform (for the bus-trigger dialog: first
// chooses "Bus" in the setup dialog and releases Hold), and checks after each
// close that the application has not stopped and measures on.
class User {
  public:
    struct Round {
        const char* button;  // on the main window
        const char* dialog;  // the title of the window it opens
    };
    User(panel::Runtime& runtime, qt::QtView& view) : runtime_(runtime), view_(view) {}

    std::vector<Round> rounds = {{"Help", "HelpZorvix"},
                                 {"Setup Measure", "SetupZorvix"},
                                 {"Setup Alarm", "SetupAlarm"},
                                 {"Setup Measure", "SetupZorvix"},  // "Bus", then the bus-trigger dialog
                                 {nullptr, "Bus Trigger"}};
    std::vector<std::string> closed;      // the dialogs closed, in order
    std::vector<bool> stoppedAfterClose;  // the run-time's stop flag right after each close
    std::vector<size_t> passesAtClose;
    size_t mainClosedAtPass = 0;
    panel::Panel* main = nullptr;
    std::vector<UIState> passes;

    void onPass(UIState s) {
        passes.push_back(s);
        if (passes.size() > 20000) runtime_.requestStop();  // never hang the test
        if (s != UIState::Idle || runtime_.openWindows().size() != 1 || mainClosedAtPass != 0 || pressed_) return;
        const bool settled = passes.size() >= settledFrom_ && Count(UIState::Measure) >= measuresNeeded_;
        if (!settled) return;
        if (next_ == rounds.size() && CountFrom(passesAtClose.back(), UIState::Init) == 0) return;
        if (next_ < rounds.size()) {
            if (rounds[next_].button != nullptr)
                main->userInput(rounds[next_].button, panel::Value{true});
            else
                main->userInput(ctl::HoldNum.label, panel::Value{false});  // the bus dialog opens at the next block
            pressed_ = true;
            return;
        }
        // Every dialog has been closed and the probe has been started again: the
        // main window goes.
        mainClosedAtPass = passes.size();
        view_.mainWindow()->close();
    }

    void onPump() {
        qt::PanelWindow* top = view_.topWindow();
        if (top == nullptr || top == view_.mainWindow() || !pressed_ || next_ >= rounds.size()) return;
        if (top->panel().title() != rounds[next_].dialog) return;
        ++pumpsInDialog_;
        const bool chooseBus = next_ + 1 < rounds.size() && rounds[next_ + 1].button == nullptr;
        if (chooseBus) {
            // Trigger "Bus", then "OK": the instrument is configured for bus triggers.
            if (pumpsInDialog_ == 3) top->panel().userInput("Trigger", panel::Value{uint16_t{3}});
            if (pumpsInDialog_ == 6) {
                top->panel().userInput("OK", panel::Value{true});
                finishRound();
            }
            return;
        }
        if (pumpsInDialog_ < 3) return;  // let it draw first
        closed.push_back(top->panel().title());
        top->close();
        stoppedAfterClose.push_back(runtime_.stopRequested());
        passesAtClose.push_back(passes.size());
        finishRound();
    }

    size_t Count(UIState s) const { return static_cast<size_t>(std::count(passes.begin(), passes.end(), s)); }
    size_t CountFrom(size_t first, UIState s) const {
        return static_cast<size_t>(std::count(passes.begin() + static_cast<std::ptrdiff_t>(first), passes.end(), s));
    }

  private:
    // The next round waits for three more blocks, except where no block can
    // come: behind "Bus" Hold is on until the user releases it, and after the
    // bus-trigger dialog the probe is started again (with Hold on) first.
    void finishRound() {
        ++next_;
        pressed_ = false;
        pumpsInDialog_ = 0;
        settledFrom_ = passes.size() + 1;
        const bool measures = next_ < rounds.size() && rounds[next_].button != nullptr;
        measuresNeeded_ = Count(UIState::Measure) + (measures ? 3 : 0);
    }

    panel::Runtime& runtime_;
    qt::QtView& view_;
    size_t next_ = 0;
    bool pressed_ = false;
    int pumpsInDialog_ = 0;
    size_t settledFrom_ = 0;
    size_t measuresNeeded_ = 3;
};

TEST(ClosingWindows, ADialogsWindowCancelsItAndTheMainWindowEndsLikeStop) {
    qt::test::App();
    sys::VirtualClock clock(1000);
    sys::HeadlessServices services;
    panel::Runtime runtime(clock, services);
    qt::QtView view(runtime, qt::ViewOptions{1});
    sim::SimulatedVisa bus(clock);
    test::TempFolder exe;
    User user(runtime, view);
    runtime.setPumpHook([&] {
        view.pump();
        user.onPump();
    });

    controller::ZorvixOptions options;
    options.executableDir = exe.path();
    options.onMainPanel = [&](panel::Panel& p) { user.main = &p; };
    options.passObserver = [&](UIState s, const controller::StateQueue&) { user.onPass(s); };
    ASSERT_FALSE(controller::Zorvix(runtime, bus, options).status);

    EXPECT_EQ(user.closed, (std::vector<std::string>{"HelpZorvix", "SetupZorvix", "SetupAlarm", "Bus Trigger"}));
    EXPECT_EQ(user.stoppedAfterClose, std::vector<bool>(4, false)) << "a dialog's close is no end";
    ASSERT_EQ(user.passesAtClose.size(), 4u);
    // The main loop ran on after each close: measuring after the first three,
    // the probe aborted with the cancel error and started again after the last.
    for (size_t i = 0; i < 3; ++i) EXPECT_GE(user.CountFrom(user.passesAtClose[i], UIState::Measure), 3u) << i;
    EXPECT_GE(user.CountFrom(user.passesAtClose[3], UIState::ZorvixError), 1u);
    EXPECT_GE(user.CountFrom(user.passesAtClose[3], UIState::Init), 1u);
    const std::vector<std::string> sent = bus.messages();
    EXPECT_NE(std::find(sent.begin(), sent.end(), ":ABOR;*STB?"), sent.end()) << "the bus block was aborted";

    // The main window's close: "X"'s states end the run.
    ASSERT_GT(user.mainClosedAtPass, 0u);
    EXPECT_FALSE(runtime.stoppedAtOnce());
    EXPECT_EQ(std::vector<UIState>(user.passes.begin() + static_cast<std::ptrdiff_t>(user.mainClosedAtPass),
                                   user.passes.end()),
              (std::vector<UIState>{UIState::SaveSettings, UIState::Close, UIState::ResetUIF}));
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[sent.size() - 2], "*RST;*CLS;*SRE 0;*ESE 0;:STAT:PRES;*STB?");
    EXPECT_EQ(sent.back(), ":SYST:SLEE;*STB?");
    EXPECT_TRUE(bus.instrument().asleep());
    EXPECT_EQ(bus.openSessionCount(), 0u);
    const config::SettingsRecord defaults = config::DefaultSettings();
    const std::string file = (exe / "ZorvixSettings_00000000.set").string();
    const records::SettingsReadOutcome saved =
        records::ReadSettingsFile(sys::FileInformation(file), file, defaults, defaults);
    EXPECT_FALSE(saved.error.status);
    EXPECT_EQ(saved.record.zorvixConfig.TrigSource, 2) << "the change made in the setup dialog is saved";
    EXPECT_TRUE(runtime.openWindows().empty());
}

}  // namespace
}  // namespace hm
