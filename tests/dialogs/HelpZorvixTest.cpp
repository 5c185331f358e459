// The help dialog run headless in virtual time: which file each page number
// reads, how the text is shown, what a page that cannot be read gives, and how
// the dialog ends.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "HelpUser.h"
#include "dialogs/HelpFile.h"
#include "dialogs/HelpZorvix.h"
#include "platform/system/Files.h"
#include "support/TestFolders.h"

namespace hm {
namespace {

namespace fs = std::filesystem;
using test::HelpUser;
using test::TempFolder;

// A folder that plays the one of the executable, with pages in Help.
struct ExeFolder {
    TempFolder folder;
    // Each test gets a fresh temporary folder with an empty Help subfolder in it, so a page that a
    // test never writes is simply absent. That absence is what gives kFileNotFound in the
    // "missing" case below.
    ExeFolder() { fs::create_directories(folder / "Help"); }
    fs::path page(const std::string& name) const { return folder / "Help" / name; }
    void write(const std::string& name, const std::string& bytes) const { test::WriteBytes(page(name), bytes); }
    const fs::path& path() const { return folder.path(); }
};

TEST(HelpZorvix, EachPageNumberShowsItsOwnFile) {
    ExeFolder exe;
    // Each page holds text naming its own number, so showing the wrong file would fail the text
    // check. Page 12 lies past the seven shipped pages and is read the same way.
    for (int page : {0, 1, 2, 3, 4, 5, 6, 12}) exe.write(std::to_string(page) + ".txt", "page " + std::to_string(page));
    for (int page : {0, 3, 5, 6, 12}) {
        // A new HelpUser for each page keeps opened and closed at zero, and gives each run its own
        // virtual clock.
        HelpUser user;
        // Without a queued press the dialog would wait for "OK" until the one-hour guard in
        // HelpUser::pump stops the runtime.
        user.pressOk();
        // status false means no error. The dialog returns only after its window has closed.
        const sys::ErrorRecord error = dialogs::HelpZorvix(user.runtime, exe.path(), page);
        EXPECT_FALSE(error.status) << page;
        EXPECT_EQ(user.text, "page " + std::to_string(page));
        // The hidden selector on the panel holds the page number exactly as it was passed in.
        EXPECT_EQ(user.selector, page);
        EXPECT_EQ(user.title, "HelpZorvix");
        EXPECT_TRUE(user.scrolls) << "the text box has a scroll bar";
        EXPECT_EQ(user.opened, 1);
        EXPECT_EQ(user.closed, 1);
        EXPECT_TRUE(user.runtime.openWindows().empty());
    }
}

TEST(HelpZorvix, ThePathIsTheFolderHelpBesideTheExecutable) {
    const dialogs::HelpFilePathResult r = dialogs::HelpFilePath("/opt/zorvix", 5);
    EXPECT_FALSE(r.error.status);
    EXPECT_EQ(r.path, fs::path("/opt/zorvix") / "Help" / "5.txt");
    // A negative page number is not rejected; it only forms the file name "-3.txt".
    EXPECT_EQ(dialogs::HelpFilePath("/opt/zorvix", -3).path, fs::path("/opt/zorvix/Help/-3.txt"));
    // With no executable folder there is no path at all, and the result carries kFileNotFound.
    const dialogs::HelpFilePathResult none = dialogs::HelpFilePath({}, 0);
    EXPECT_TRUE(none.error.status);
    EXPECT_EQ(none.error.code, sys::kFileNotFound);
    EXPECT_TRUE(none.path.empty());
}

// For example, "mixed" has bytes a CR LF CR b LF c: CR LF becomes one LF, the lone CR becomes
// another LF, and no LF is added at the end, so it shows "a\n\nb\nc".
TEST(HelpZorvix, LineEndsBecomeOneLineFeedEach) {
    struct Case {
        const char* name;
        std::string bytes, shown;
    } cases[] = {
        {"LF", "one\ntwo\n", "one\ntwo\n"},
        {"CR LF", "one\r\ntwo\r\n", "one\ntwo\n"},
        {"lone CR", "one\rtwo\r", "one\ntwo\n"},
        {"mixed", "a\r\n\rb\nc", "a\n\nb\nc"},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        ExeFolder exe;
        exe.write("1.txt", c.bytes);
        HelpUser user;
        user.pressOk();
        const sys::ErrorRecord error = dialogs::HelpZorvix(user.runtime, exe.path(), 1);
        EXPECT_FALSE(error.status) << c.name;
        EXPECT_EQ(user.text, c.shown) << c.name;
    }
}

// Pages that cannot be shown: the box stays empty, the dialog waits for "OK"
// as usual, and the file error comes back.
TEST(HelpZorvix, APageThatCannotBeReadShowsNothingAndGivesItsError) {
    struct Case {
        const char* name;
        // make turns page 4 into the bad case; the "missing" case leaves the folder as the
        // constructor left it.
        std::function<void(const ExeFolder&)> make;
        int32_t code;
    } cases[] = {
        {"missing", [](const ExeFolder&) {}, sys::kFileNotFound},
        {"a folder", [](const ExeFolder& e) { fs::create_directory(e.page("4.txt")); }, sys::kFileAccessDenied},
        {"a pipe without a writer", [](const ExeFolder& e) { ::mkfifo(e.page("4.txt").c_str(), 0644); },
         sys::kFileAccessDenied},
        {"larger than a help page can be",
         [](const ExeFolder& e) { e.write("4.txt", std::string(dialogs::kHelpPageMaxBytes + 1, 'x')); },
         sys::kFileOutOfMemory},
    };
    for (const auto& c : cases) {
        ExeFolder exe;
        c.make(exe);
        HelpUser user;
        user.pressOk();
        const sys::ErrorRecord error = dialogs::HelpZorvix(user.runtime, exe.path(), 4);
        EXPECT_TRUE(error.status) << c.name;
        EXPECT_EQ(error.code, c.code) << c.name;
        // HelpUser reads "Error out" when the window opens, so the file error is already on the
        // panel before the dialog is shown.
        EXPECT_EQ(user.errorShown, error) << c.name << ": kept in \"Error out\"";
        EXPECT_EQ(user.text, "") << c.name;
        EXPECT_EQ(user.opened, 1) << c.name;
        EXPECT_EQ(user.closed, 1) << c.name << ": closed by OK";
        // The queued press was used up, so the dialog stayed open until "OK" even though it had
        // nothing to show.
        EXPECT_TRUE(user.actions.empty()) << c.name;
        // No stop was requested, so the dialog was not ended by the one-hour guard.
        EXPECT_FALSE(user.runtime.stopRequested()) << c.name;
    }
}

// Together with the "larger than a help page can be" case, this places the limit exactly at
// kHelpPageMaxBytes: that size is shown whole, and one byte more gives kFileOutOfMemory.
TEST(HelpZorvix, APageOfTheLargestSizeIsShownWhole) {
    ExeFolder exe;
    const std::string text(dialogs::kHelpPageMaxBytes, 'x');
    exe.write("0.txt", text);
    HelpUser user;
    user.pressOk();
    EXPECT_FALSE(dialogs::HelpZorvix(user.runtime, exe.path(), 0).status);
    EXPECT_EQ(user.text.size(), text.size());
}

TEST(HelpZorvix, APageTheUserMayNotReadGivesAccessDenied) {
    ExeFolder exe;
    exe.write("2.txt", "secret");
    // Both folders are opened to everyone, so only the file's own permissions can deny the read.
    fs::permissions(exe.path(), fs::perms::all, fs::perm_options::add);
    fs::permissions(exe.path() / "Help", fs::perms::all, fs::perm_options::add);
    fs::permissions(exe.page("2.txt"), fs::perms::none);
    // The test stops here unless ordinary reports ok.
    test::AsOrdinaryUser ordinary;
    ASSERT_TRUE(ordinary.ok());
    HelpUser user;
    user.pressOk();
    const sys::ErrorRecord error = dialogs::HelpZorvix(user.runtime, exe.path(), 2);
    EXPECT_EQ(error.code, sys::kFileAccessDenied);
    EXPECT_EQ(user.text, "");
}

TEST(HelpZorvix, OnlyAPressOfOkEndsTheDialogAndOkIsSetBack) {
    ExeFolder exe;
    exe.write("0.txt", "text");
    HelpUser user;
    // A value of false releases "OK" at 100 ms; the real press follows at 5000 ms.
    user.actions.push_back({100, HelpUser::Close::None, false});  // a release: not a press
    user.pressOk(5000);
    const uint32_t start = user.clock.tickMs();
    dialogs::HelpZorvix(user.runtime, exe.path(), 0);
    EXPECT_GE(user.clock.tickMs() - start, 5000u) << "the release did not end the dialog";
    // The press set "OK" to true, yet the dialog left it false when its window closed.
    EXPECT_FALSE(user.okAtClose);
    EXPECT_EQ(user.closed, 1);
}

// Closing the help window is done reading, like "OK": the application goes on.
// Closing the main window ends the dialog because the application ends.
TEST(HelpZorvix, ClosingItsWindowOrTheMainWindowThroughThePlatformEndsIt) {
    struct Case {
        const char* name;
        HelpUser::Close close;
        bool applicationEnds;
    } cases[] = {
        {"its own window", HelpUser::Close::Dialog, false},
        {"the main window", HelpUser::Close::MainWindow, true},
    };
    for (const Case& c : cases) {
        ExeFolder exe;
        exe.write("0.txt", "text");
        HelpUser user;
        // The value true is not used, because a close action never presses "OK".
        user.actions.push_back({300, c.close, true});
        const uint32_t start = user.clock.tickMs();
        dialogs::HelpZorvix(user.runtime, exe.path(), 0);
        // The dialog ended soon after the close at 300 ms; it did not wait for any press.
        EXPECT_LT(user.clock.tickMs() - start, 1000u) << c.name;
        EXPECT_EQ(user.runtime.stopRequested(), c.applicationEnds) << c.name;
        // No press happened, so "OK" is still false.
        EXPECT_FALSE(user.okAtClose) << c.name;
        EXPECT_EQ(user.closed, 1) << c.name;
        EXPECT_TRUE(user.runtime.openWindows().empty()) << c.name;
    }
}

TEST(HelpZorvix, TakesTheScreenAndHidesTheKeyboardWithItsButton) {
    // No page is written, so page 0 is missing; the screen setup happens even so.
    ExeFolder exe;
    HelpUser user;
    user.pressOk();
    dialogs::HelpZorvix(user.runtime, exe.path(), 0);
    ASSERT_EQ(user.services.fullScreenCalls.size(), 1u);
    EXPECT_FALSE(user.services.fullScreenCalls[0].showKeyboard);
    EXPECT_FALSE(user.services.fullScreenCalls[0].showKeyboardButton);
    EXPECT_TRUE(user.services.fullScreenCalls[0].fullScreen);
}

}  // namespace
}  // namespace hm
