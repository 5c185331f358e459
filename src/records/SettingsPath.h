#pragma once
// Where the settings file lives: beside the executable.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace hm::records {

// The number that names the settings file of a folder: 0 for every text, so the
// file beside the executable is always "ZorvixSettings_00000000.set".
int32_t HashString(std::string_view text);

// The file name for settings number n ("ZorvixSettings_%08x.set").
std::string SettingsFileName(uint32_t number);

// The folder of the executable joined with "ZorvixSettings_00000000.set".
std::filesystem::path LocalSettingsPath(const std::filesystem::path& executableDir);

}  // namespace hm::records
