#pragma once
// The main window's "Setup Alarm" button: the alarm setup dialog on the alarm
// record in use, and the alarm display started afresh after it.
#include "mainroutine/MainContext.h"

namespace hm::dialogs {

// Opens the alarm setup dialog with "Divisors", the index of "Units Num", the
// name of its unit ("" beyond its items) and "AlarmConfig", and stores the record
// it gives back in "AlarmConfig" (after "Cancel", or its window closed, the same
// record). False when the main window was closed meanwhile: the application is
// stopping and "AlarmConfig" is left as it was.
bool EditAlarmSettings(mainroutine::Ctx& ctx);

// "Alarm? T-1" and "Setup Alarm" := false, and the seven field indicators back
// to red on black, whichever alarm or over-range had coloured them; the next
// alarm under the new limits is therefore painted again. The over-range flags
// are cleared too, so that an axis still over range is painted red again by the
// next over-range pass instead of staying red on black.
void ResetAlarmDisplay(mainroutine::Ctx& ctx);

}  // namespace hm::dialogs
