// The help pages that ship with the application: all seven exist in the
// repository and beside the executable (copied by the build, up to date), and
// they are plain short lines. Whether each line fits the text box at its font
// is measured by the text box itself in tests/scenario/screenshot.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "support/TestFolders.h"

namespace hm {
namespace {

namespace fs = std::filesystem;

constexpr int kPages = 7;
// A coarse bound only; the box's own measure is the real one.
constexpr size_t kMostCharacters = 40;

fs::path Source(int page) { return fs::path(HM_HELP_SOURCE_DIR) / (std::to_string(page) + ".txt"); }
fs::path Installed(int page) { return fs::path(HM_HELP_INSTALL_DIR) / (std::to_string(page) + ".txt"); }

TEST(HelpPages, AllSevenShipBesideTheExecutableAsInTheRepository) {
    for (int page = 0; page < kPages; ++page) {
        ASSERT_TRUE(fs::is_regular_file(Source(page))) << Source(page);
        ASSERT_TRUE(fs::is_regular_file(Installed(page))) << Installed(page);
        EXPECT_EQ(test::ReadBytes(Installed(page)), test::ReadBytes(Source(page))) << "page " << page;
    }
}

TEST(HelpPages, ArePlainShortLines) {
    for (int page = 0; page < kPages; ++page) {
        const std::string text = test::ReadBytes(Source(page));
        EXPECT_GT(text.size(), 500u) << "page " << page << " says something";
        EXPECT_LT(text.size(), 16384u) << "page " << page;
        std::istringstream lines(text);
        std::string line;
        int number = 0;
        while (std::getline(lines, line)) {
            ++number;
            EXPECT_LE(line.size(), kMostCharacters) << "page " << page << " line " << number;
            for (char c : line)
                EXPECT_TRUE(c >= 0x20 && c < 0x7F) << "page " << page << " line " << number << ": byte "
                                                   << static_cast<int>(static_cast<unsigned char>(c));
            EXPECT_TRUE(line.empty() || line.back() != ' ') << "page " << page << " line " << number;
        }
    }
}

}  // namespace
}  // namespace hm
