#pragma once
// The alarm setup dialog: the user edits the three watched channels, their six
// limits in the display unit and the beep switch; the record keeps microtesla.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "mainroutine/DisplayRecords.h"
#include "platform/panel/Runtime.h"
#include "platform/system/Paths.h"

namespace hm::dialogs {

// The help page the dialog's "Help" button shows.
inline constexpr int32_t kSetupAlarmHelpPage = 5;

struct SetupAlarmResult {
    config::AlarmConfig alarmSettingsOut;  // "Alarm Settings out"
    // The main window was closed (the application is stopping):
    // the record above is not to be taken.
    bool windowClosed = false;
};

// Modal: opens the dialog's own full-screen window over the others and returns
// when "OK" or "Cancel" has closed it; closing its window through the platform
// is "Cancel". The limits show as microtesla divided by
// the divisor of unit `unitsNum` (see AlarmDivisor) and go back multiplied by
// it on "OK"; "Cancel" returns `alarmSettingsIn` as it came. "Help" shows help
// page 5 and returns to the dialog.
SetupAlarmResult SetupAlarm(panel::Runtime& runtime, const std::vector<double>& divisors, uint8_t unitsNum,
                            const std::string& unitText, const config::AlarmConfig& alarmSettingsIn,
                            const std::filesystem::path& exeDir = sys::ExecutableDir());

}  // namespace hm::dialogs
