/*
 * Builds the default settings record. The instrument and alarm records are filled field by field,
 * and the display record keeps its member defaults.
 */
#include "mainroutine/SettingsRecord.h"

namespace hm::config {

SettingsRecord DefaultSettings() {
    SettingsRecord s;
    // These differ from the record's member defaults: a 0.04 s period and 25 samples per block,
    // against 0.01 s and 10.
    s.zorvixConfig = ZorvixConfig{.Units = 0,
                                  .Range = 0,
                                  .AvgCount = 10,
                                  .TrigSource = 1,
                                  .TrigPeriod = 0.04,
                                  .TrigCount = 25,
                                  .TrigTimeout = 5000,
                                  .TrigContinuous = true,
                                  .Compression = 0};
    // The alarm thresholds are all 0 and audio is off, unlike the struct's defaults of 20000
    // minima and audio on.
    s.alarmConfig = AlarmConfig{.Audio = false,
                                .AlarmRaw = 0,
                                .MaxRaw = 0.0,
                                .MinRaw = 0.0,
                                .AlarmSDev = 0,
                                .MaxSDev = 0.0,
                                .MinSDev = 0.0,
                                .AlarmPP = 0,
                                .MaxPP = 0.0,
                                .MinPP = 0.0};
    s.uifConfig = UIFConfig{};  // raw, reference axis Bz, all plots, empty texts, delay "Hold"
    return s;
}

}  // namespace hm::config
