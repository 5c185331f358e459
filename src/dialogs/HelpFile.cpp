/*
 * Locates a help page beside the executable and reads it as text, passing any earlier error
 * through unread.
 */
#include "dialogs/HelpFile.h"

#include "platform/system/Files.h"
#include "platform/system/LineEnds.h"
#include "platform/system/NumberText.h"

namespace hm::dialogs {

HelpFilePathResult HelpFilePath(const std::filesystem::path& exeDir, int32_t page) {
    HelpFilePathResult r;
    if (exeDir.empty()) {
        r.error = sys::ErrorRecord{true, sys::kFileNotFound, "HelpZorvix: the folder of the executable is not known"};
        return r;
    }
    // Page 5 with exeDir "/app" gives "/app/Help/5.txt".
    r.path = exeDir / "Help" / (sys::FormatInt(page) + ".txt");
    return r;
}

HelpTextResult ReadHelpText(const std::filesystem::path& path, const sys::ErrorRecord& errorIn) {
    // A failure from HelpFilePath stops here, so its empty path is never read.
    if (errorIn.status) return {{}, errorIn};
    const std::string source = "HelpZorvix: " + path.string();
    sys::FileReadResult file = sys::ReadRegularFile(path, kHelpPageMaxBytes, source, source);
    if (file.error.status) return {{}, file.error};
    return {sys::FromTextModeLineEnds(file.bytes), {}};
}

}  // namespace hm::dialogs
