// The main window's "Help" button: the page of the tab in view in the help
// dialog, and the full screen back afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "controller/StateCases.h"
#include "dialogs/HelpPanel.h"
#include "records/HelpPage.h"
#include "screen/MainPanelControls.h"
#include "support/MainFixture.h"
#include "support/StatePrinting.h"

using namespace hm;
using namespace hm::controller;
using S = UIState;
namespace ctl = screen::ctl;

namespace {

// Presses "OK" of every help window as soon as it shows, and remembers what it showed.
struct HelpWindows {
    // Counts the help windows opened; a count above 1 would mean the dialog opened twice for one
    // press.
    int opened = 0;
    int32_t selector = -1;
    std::string text;
    // Set by the open hook and cleared by the close hook only for the same panel, so the pump hook
    // touches only a live window.
    panel::Panel* open = nullptr;

    explicit HelpWindows(panel::Runtime& runtime) {
        runtime.setWindowHooks(
            [this](panel::Panel& p) {
                open = &p;
                ++opened;
                selector = p.get(dialogs::help::HelpSelector);
                text = p.get(dialogs::help::HelpText);
            },
            [this](panel::Panel& p) {
                if (&p == open) open = nullptr;
            });
        // Runs while the modal dialog waits and presses OK once, when OK is not already set.
        runtime.setPumpHook([this] {
            if (open != nullptr && !open->get(dialogs::help::Ok))
                open->userInput(dialogs::help::Ok.label, panel::Value{true});
        });
    }
};

}  // namespace

TEST(HelpEvent, ShowsThePageOfTheTabInView) {
    struct Case {
        uint16_t tab;
        int32_t page;
    } cases[] = {{ctl::kNumeric, 0}, {ctl::kPlot, 1}, {ctl::kFile, 2}, {ctl::kSetup, 3}, {4, 0}, {65535, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(records::HelpPageForTab(c.tab), c.page) << c.tab;
        test::MainFixture f;
        std::filesystem::create_directories(f.exeFolder / "Help");
        // Each page file holds its own number, so the text shows which file was read.
        for (int page = 0; page <= 3; ++page)
            test::WriteBytes(f.exeFolder / "Help" / (std::to_string(page) + ".txt"), "page " + std::to_string(page));
        HelpWindows help(f.runtime);
        panel::Panel& p = f.panel();
        p.set(ctl::TabControl, c.tab);
        p.userInput(ctl::Help.label, panel::Value{true});
        // Idle handles the queued Help press and asks for "Full Screen" to restore the screen
        // after the dialog.
        EXPECT_EQ(SMIdle(*f.ctx, 0), StateQueue{S::FullScreen}) << c.tab;
        EXPECT_EQ(help.opened, 1) << c.tab;
        EXPECT_EQ(help.selector, c.page) << c.tab;
        EXPECT_EQ(help.text, "page " + std::to_string(c.page)) << c.tab;
        EXPECT_FALSE(p.get(ctl::Help));
        EXPECT_EQ(f.runtime.openWindows().size(), 0u) << "the dialog has closed";
    }
}

TEST(HelpEvent, AMissingPageShowsAnEmptyText) {
    // Without the folder the dialog still opens, with the File tab's page 2 and an empty text.
    test::MainFixture f;  // no Help folder beside the executable
    HelpWindows help(f.runtime);
    f.panel().set(ctl::TabControl, uint16_t{ctl::kFile});
    f.panel().userInput(ctl::Help.label, panel::Value{true});
    EXPECT_EQ(SMIdle(*f.ctx, 0), StateQueue{S::FullScreen});
    EXPECT_EQ(help.opened, 1);
    EXPECT_EQ(help.selector, 2);
    EXPECT_EQ(help.text, "");
    EXPECT_FALSE(f.panel().get(ctl::Help));
}
