#include "mainroutine/SettingsRecord.h"

namespace hm::config {

SettingsRecord DefaultSettings() {
    SettingsRecord s;
    s.zorvixConfig = ZorvixConfig{0, 0, 10, 1, 0.04, 25, 5000, true, 0};
    s.alarmConfig = AlarmConfig{false, 0, 0.0, 0.0, 0, 0.0, 0.0, 0, 0.0, 0.0};
    s.uifConfig = UIFConfig{};  // raw, reference axis Bz, all plots, empty texts, delay "Hold"
    return s;
}

}  // namespace hm::config
