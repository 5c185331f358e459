#pragma once
// A help page file: where it lies beside the executable and its text.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/system/ErrorRecord.h"

namespace hm::dialogs {

// Help pages are short texts; a larger file is refused rather than shown.
inline constexpr size_t kHelpPageMaxBytes = 256 * 1024;

struct HelpFilePathResult {
    std::filesystem::path path;
    sys::ErrorRecord error;
};

// "<exeDir>/Help/<page>.txt", the page number in decimal. Without the folder
// of the executable (an empty `exeDir`) the path stays empty and the result
// is the not-found error.
HelpFilePathResult HelpFilePath(const std::filesystem::path& exeDir, int32_t page);

struct HelpTextResult {
    std::string text;
    sys::ErrorRecord error;
};

// The whole page as text, each CR LF and each lone CR made one LF. Only a
// regular file of at most kHelpPageMaxBytes is read; any failure gives the
// platform's file error and an empty text. An incoming error reads nothing
// and is passed on.
HelpTextResult ReadHelpText(const std::filesystem::path& path, const sys::ErrorRecord& errorIn);

}  // namespace hm::dialogs
