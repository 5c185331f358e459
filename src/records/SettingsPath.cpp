#include "records/SettingsPath.h"

#include <cstdio>


namespace hm::records {

std::string SettingsFileName(uint32_t number) {
    char name[32];
    std::snprintf(name, sizeof name, "ZorvixSettings_%08x.set", number);  // no number formatting by locale here
    return name;
}

std::filesystem::path LocalSettingsPath(const std::filesystem::path& executableDir) {
    return executableDir / SettingsFileName(0);
}

}  // namespace hm::records
