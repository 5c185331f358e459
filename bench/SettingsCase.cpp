// Writes the settings file of one case of bench/cpu_usage.sh into a folder,
// through the application's own settings code, so that the application started
// from that folder reads it as its own:
//
//   bench_settings_case CASE FOLDER
//
// Cases: "default" (the defaults), "fastest" (the timer trigger at its shortest
// period, 25 samples a block, no averaging, so that the simulated probe takes
// every block without "Trigger too fast"), "fastest256" (the same with 256
// samples a block), "raw" (the defaults with the raw display type stated, so
// that the plot case stays raw whatever the defaults) and "fftz" (the defaults
// with the spectrum of Bz).
#include <cstdio>
#include <filesystem>
#include <string_view>

#include "mainroutine/SettingsRecord.h"
#include "records/SettingsFile.h"
#include "records/SettingsPath.h"

namespace {

bool SettingsFor(std::string_view name, hm::config::SettingsRecord& record) {
    record = hm::config::DefaultSettings();
    if (name == "default") return true;
    if (name == "raw") {
        record.uifConfig.DisplayType = static_cast<uint16_t>(hm::config::DisplayType::Raw);
        return true;
    }
    if (name == "fftz") {
        record.uifConfig.DisplayType = static_cast<uint16_t>(hm::config::DisplayType::FFTZ);
        return true;
    }
    if (name == "fastest" || name == "fastest256") {
        auto& z = record.zorvixConfig;
        z.TrigSource = static_cast<uint16_t>(hm::config::TrigSource::TIMer);
        z.TrigPeriod = hm::config::kTrigPeriodMin;
        z.TrigCount = name == "fastest" ? 25 : 256;
        z.AvgCount = 1;
        z.TrigContinuous = true;
        return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s default|raw|fftz|fastest|fastest256 FOLDER\n", argv[0]);
        return 2;
    }
    hm::config::SettingsRecord record;
    if (!SettingsFor(argv[1], record)) {
        std::fprintf(stderr, "unknown case: %s\n", argv[1]);
        return 2;
    }
    const std::filesystem::path path = hm::records::LocalSettingsPath(argv[2]);
    const hm::sys::ErrorRecord error = hm::records::WriteSettingsFile(path, record);
    if (error.status) {
        std::fprintf(stderr, "%s: code %d, %s\n", path.c_str(), static_cast<int>(error.code), error.source.c_str());
        return 1;
    }
    return 0;
}
