#pragma once
// The alarm setup dialog's panel: three columns (raw values, standard deviation,
// peak-to-peak), each with its channel ring and its two limits in the display
// unit, the beep switch, the heading with the unit, and the three buttons.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "mainroutine/DisplayRecords.h"
#include "platform/panel/ControlId.h"
#include "platform/panel/Panel.h"

namespace hm::dialogs::setupalarm {

using panel::ControlId;

inline constexpr ControlId<std::string> DisplaySettings{"Display Settings"};  // the heading
inline constexpr ControlId<bool> Audio{"Audio"};
inline constexpr ControlId<uint16_t> AlarmRaw{"Alarm Raw"};  // AlarmChannel
inline constexpr ControlId<uint16_t> AlarmSDev{"Alarm sDev"};
inline constexpr ControlId<uint16_t> AlarmPP{"P-P Alarm"};
inline constexpr ControlId<double> MinRaw{"Min Raw"};
inline constexpr ControlId<double> MinSDev{"Min sDev"};
inline constexpr ControlId<double> MinPP{"P-P Min"};
inline constexpr ControlId<double> MaxRaw{"Max Raw"};
inline constexpr ControlId<double> MaxSDev{"Max sDev"};
inline constexpr ControlId<double> MaxPP{"P-P Max"};
inline constexpr ControlId<bool> Help{"Help"};
inline constexpr ControlId<bool> Cancel{"Cancel"};
inline constexpr ControlId<bool> OK{"OK"};

// Not shown.
inline constexpr ControlId<std::vector<double>> Divisors{"Divisors"};
inline constexpr ControlId<uint8_t> UnitsNum{"Units Num"};
inline constexpr ControlId<double> Divisor{"Divisor"};
inline constexpr ControlId<std::string> UnitText{"Unit Text"};
inline constexpr ControlId<config::AlarmConfig> SettingsIn{"Alarm Settings in"};
inline constexpr ControlId<config::AlarmConfig> SettingsOut{"Alarm Settings out"};

// The record both settings controls hold before the input is copied in.
config::AlarmConfig DefaultDialogSettings();

// Builds the panel with every control at its default; "OK", "Cancel" and
// "Help" raise value-change events, in that order.
std::unique_ptr<panel::Panel> SetupAlarmPanelData(panel::Runtime& runtime);

}  // namespace hm::dialogs::setupalarm
