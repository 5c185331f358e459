#pragma once
// The help-text dialog: one page of help from the folder Help beside the executable.
#include <cstdint>
#include <filesystem>

#include "platform/panel/Runtime.h"
#include "platform/system/ErrorRecord.h"

namespace hm::dialogs {

// Shows the page "<exeDir>/Help/<page>.txt" in a modal full-screen dialog with
// a scrolling text box and returns when its "OK" button is pressed (closing its
// window through the platform counts as "OK"), or when the application is being
// stopped (the main window closed). A page that cannot be read shows an empty
// text; its file error is returned.
sys::ErrorRecord HelpZorvix(panel::Runtime& runtime, const std::filesystem::path& exeDir, int32_t page);

}  // namespace hm::dialogs
