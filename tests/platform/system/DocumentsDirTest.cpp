// Where the file dialogs start: the user's documents folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/system/Paths.h"
#include "support/TestFolders.h"

using namespace hm;

TEST(DocumentsDir, XdgFolderThenDocumentsThenHome) {
    test::TempFolder home;
    const std::filesystem::path docs = home / "Documents";
    const std::filesystem::path papers = home / "Papiers";
    const std::filesystem::path config = home / ".config";
    const std::string h = home.path().string();

    // Only the home folder.
    EXPECT_EQ(sys::DocumentsDirFor(nullptr, nullptr, h.c_str()), home.path());
    EXPECT_EQ(sys::DocumentsDirFor(nullptr, nullptr, nullptr), std::filesystem::path("/"));

    std::filesystem::create_directories(docs);
    EXPECT_EQ(sys::DocumentsDirFor(nullptr, nullptr, h.c_str()), docs);

    // The user-dirs file names another folder: taken once it exists.
    std::filesystem::create_directories(config);
    test::WriteBytes(config / "user-dirs.dirs",
                     "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                     "XDG_DOCUMENTS_DIR=\"$HOME/Papiers\"\n");
    EXPECT_EQ(sys::DocumentsDirFor(nullptr, nullptr, h.c_str()), docs) << "Papiers does not exist yet";
    std::filesystem::create_directories(papers);
    EXPECT_EQ(sys::DocumentsDirFor(nullptr, nullptr, h.c_str()), papers);
    // $XDG_CONFIG_HOME elsewhere: its own user-dirs file, none there.
    EXPECT_EQ(sys::DocumentsDirFor(nullptr, (home / "other").string().c_str(), h.c_str()), docs);

    // The environment's value first, when it is a folder.
    const std::string env = (home / "Env").string();
    EXPECT_EQ(sys::DocumentsDirFor(env.c_str(), nullptr, h.c_str()), papers);
    std::filesystem::create_directories(home / "Env");
    EXPECT_EQ(sys::DocumentsDirFor(env.c_str(), nullptr, h.c_str()), home / "Env");

    // An absolute path in the file; a relative one is not taken.
    test::WriteBytes(config / "user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"" + (home / "Env").string() + "\"\n");
    EXPECT_EQ(sys::DocumentsDirFor(nullptr, nullptr, h.c_str()), home / "Env");
    test::WriteBytes(config / "user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"Papiers\"\n");
    EXPECT_EQ(sys::DocumentsDirFor(nullptr, nullptr, h.c_str()), docs);
}
