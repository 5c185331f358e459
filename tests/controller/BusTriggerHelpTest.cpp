// The help routine the main routine hands to the driver's bus-trigger dialog:
// the help dialog with the page from the folder of the executable.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "controller/BusTriggerHelp.h"
#include "dialogs/HelpPanel.h"
#include "support/MainFixture.h"
#include "support/TestFolders.h"

using namespace hm;

// The test writes page 6 beside the executable and calls the help routine for the bus-trigger
// page. The open hook records what the dialog shows, and the pump hook presses OK so that the
// modal call can return.
TEST(BusTriggerHelp, ShowsThePageWithTheHelpDialogFromTheExecutablesFolder) {
    test::MainFixture f;
    std::filesystem::create_directories(f.exeFolder / "Help");
    test::WriteBytes(f.exeFolder / "Help" / "6.txt", "bus trigger help");

    // The open hook sets this and the close hook clears it only for the same panel, so the pump
    // hook never presses OK on a closed window.
    panel::Panel* dialog = nullptr;
    std::string text;
    int32_t selector = -1;
    int opened = 0;
    f.runtime.setWindowHooks(
        [&](panel::Panel& p) {
            dialog = &p;
            ++opened;
            text = p.get(dialogs::help::HelpText);
            selector = p.get(dialogs::help::HelpSelector);
        },
        [&](panel::Panel& p) {
            if (&p == dialog) dialog = nullptr;
        });
    f.runtime.setPumpHook([&] {
        if (dialog != nullptr && !dialog->get(dialogs::help::Ok))
            dialog->userInput(dialogs::help::Ok.label, panel::Value{true});
    });

    // The routine is taken from the context and called with the bus-trigger page; the selector 6
    // expected below ties that page to Help/6.txt.
    controller::BusTriggerHelp (*f.ctx)(driver::kBusTriggerHelpPage);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(selector, 6);
    EXPECT_EQ(text, "bus trigger help");
    EXPECT_TRUE(f.runtime.openWindows().empty()) << "the call returns once the help window has closed";
}
