#pragma once
// The help-text dialog: one page of help from the folder Help beside the executable.
#include <cstdint>
#include <filesystem>

#include "platform/panel/Runtime.h"
#include "platform/system/ErrorRecord.h"

namespace hm::dialogs {

// Shows the page "<exeDir>/Help/<page>.txt" in a modal full-screen dialog and
// returns when its "OK" button is pressed; a missing file gives its error.
// For now a stand-in: it shows nothing and returns an error record.
sys::ErrorRecord HelpZorvix(panel::Runtime& runtime, const std::filesystem::path& exeDir, int32_t page);

}  // namespace hm::dialogs
