#pragma once
// Where the settings file lives: beside the executable.
#include <filesystem>
#include <string>

namespace hm::records {

// The file name for settings number n ("ZorvixSettings_%08x.set").
std::string SettingsFileName(uint32_t number);

// The folder of the executable joined with "ZorvixSettings_00000000.set".
std::filesystem::path LocalSettingsPath(const std::filesystem::path& executableDir);

}  // namespace hm::records
