#include "platform/system/Paths.h"

#include <cstdlib>
#include <system_error>

namespace hm::sys {

std::filesystem::path ExecutableDir() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::filesystem::current_path(ec);
    return exe.parent_path();
}

std::filesystem::path DocumentsDir() {
    if (const char* xdg = std::getenv("XDG_DOCUMENTS_DIR"); xdg && *xdg) return xdg;
    const char* home = std::getenv("HOME");
    std::filesystem::path base = (home && *home) ? std::filesystem::path(home) : std::filesystem::path("/");
    std::error_code ec;
    if (std::filesystem::is_directory(base / "Documents", ec)) return base / "Documents";
    return base;
}

}  // namespace hm::sys
