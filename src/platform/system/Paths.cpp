/*
 * Finds the executable's folder and the user's documents folder on Linux. DocumentsDirFor tries
 * its candidates in a fixed order and returns the first that is an existing folder, reading the
 * user-dirs.dirs file through ReadRegularFile and letting DocumentsLine pick the value out of its
 * text; DocumentsDir only passes in the environment.
 */
#include "platform/system/Paths.h"

#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/system/Files.h"

namespace hm::sys {

namespace {

// user-dirs.dirs is a few lines; anything larger is not one.
constexpr size_t kUserDirsMaxBytes = 64 * 1024;

bool IsFolder(const std::filesystem::path& p) {
    std::error_code ec;
    // The error_code overload makes a missing or unreadable path report false instead of throwing.
    return !p.empty() && std::filesystem::is_directory(p, ec);
}

// The value of `XDG_DOCUMENTS_DIR="..."` in the text of a user-dirs.dirs file,
// with a leading "$HOME" replaced by `home`; empty when there is no such line.
std::filesystem::path DocumentsLine(std::string_view text, const std::filesystem::path& home) {
    constexpr std::string_view kKey = "XDG_DOCUMENTS_DIR=\"";
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        // The key must open the line, with no leading blanks, and the first such line decides even
        // when its value proves unusable.
        if (line.substr(0, kKey.size()) != kKey) continue;
        line.remove_prefix(kKey.size());
        const size_t quote = line.find('"');
        if (quote == std::string_view::npos) return {};
        line = line.substr(0, quote);
        constexpr std::string_view kHome = "$HOME";
        if (line.substr(0, kHome.size()) == kHome) {
            line.remove_prefix(kHome.size());
            // relative_path drops the leading '/', so "$HOME/Docs" joins as home/"Docs" instead of
            // replacing home with "/Docs".
            return home / std::filesystem::path(line).relative_path();
        }
        return std::filesystem::path(line).is_absolute() ? std::filesystem::path(line) : std::filesystem::path();
    }
    return {};
}

}  // namespace

std::filesystem::path ExecutableDir() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // When /proc/self/exe cannot be read, the working directory stands in; if that fails too, the
    // result is an empty path.
    if (ec) return std::filesystem::current_path(ec);
    return exe.parent_path();
}

std::filesystem::path DocumentsDirFor(const char* xdgDocumentsDir, const char* xdgConfigHome, const char* home) {
    const std::filesystem::path base = (home && *home) ? std::filesystem::path(home) : std::filesystem::path("/");
    // The value is taken as it stands, relative or not, whenever it names an existing folder.
    if (xdgDocumentsDir && IsFolder(xdgDocumentsDir)) return xdgDocumentsDir;
    const std::filesystem::path config =
        (xdgConfigHome && *xdgConfigHome) ? std::filesystem::path(xdgConfigHome) : base / ".config";
    const FileReadResult dirs = ReadRegularFile(config / "user-dirs.dirs", kUserDirsMaxBytes, "Open", "Read");
    if (!dirs.error.status) {
        const std::filesystem::path documents = DocumentsLine(dirs.bytes, base);
        if (IsFolder(documents)) return documents;
    }
    if (IsFolder(base / "Documents")) return base / "Documents";
    return base;
}

std::filesystem::path DocumentsDir() {
    return DocumentsDirFor(std::getenv("XDG_DOCUMENTS_DIR"), std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
}

}  // namespace hm::sys
