#include "dialogs/HelpZorvix.h"

#include <string>

namespace hm::dialogs {

namespace {
constexpr int32_t kFileNotFound = 7;
}

sys::ErrorRecord HelpZorvix(panel::Runtime& /*runtime*/, const std::filesystem::path& exeDir, int32_t page) {
    const std::filesystem::path file = exeDir / "Help" / (std::to_string(page) + ".txt");
    return sys::ErrorRecord{true, kFileNotFound,
                            "HelpZorvix: the help dialog is not available (" + file.string() + ")"};
}

}  // namespace hm::dialogs
