#include "records/SettingsPath.h"

#include <cstdio>

namespace hm::records {

int32_t HashString(std::string_view) { return 0; }

std::string SettingsFileName(uint32_t number) {
    char name[32];
    std::snprintf(name, sizeof name, "ZorvixSettings_%08x.set", number);  // no number formatting by locale here
    return name;
}

std::filesystem::path LocalSettingsPath(const std::filesystem::path& executableDir) {
    // The hash is a signed number printed as eight hexadecimal digits.
    return executableDir / SettingsFileName(static_cast<uint32_t>(HashString(executableDir.string())));
}

}  // namespace hm::records
