#pragma once
// The three configuration records as the settings file holds them, and the
// defaults used when there is no settings file or the user resets them.
#include "driver/ZorvixConfigRecord.h"
#include "mainroutine/DisplayRecords.h"

namespace hm::config {

struct SettingsRecord {
    ZorvixConfig zorvixConfig;
    AlarmConfig alarmConfig;
    UIFConfig uifConfig;

    bool operator==(const SettingsRecord&) const = default;
};

SettingsRecord DefaultSettings();

}  // namespace hm::config
