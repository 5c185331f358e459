#pragma once
// The "Offset" button (caption "Zero"): the instrument's zero-offset
// calibration, with the probe in a zero-gauss chamber. A message tells the user
// to wait while the instrument works; afterwards every running maximum starts
// again.
#include "mainroutine/MainContext.h"
#include "measure/RunningMaxima.h"
#include "platform/system/ErrorRecord.h"
#include "screen/InitUIFromConfig.h"

namespace hm::measure {

// The message shown while the probe zeroes.
inline constexpr const char* kZeroOffsetText =
    "\nZero-offset \nmeasurement\nin progress.\n\nPlease wait and\nkeep the probe\nin the zero-gauss\nchamber.";
// The pause that lets the window show the message before the instrument is busy.
inline constexpr uint32_t kZeroOffsetPauseMs = 100;

struct ZeroOffsetResult {
    sys::ErrorRecord error;  // the calibration's
    bool givenUp = false;    // the application is ending: the calibration was not waited for
};

// A press (`newValue` true): the message shown and "Offset" disabled, a 100 ms
// wait that keeps the window responsive, ":CAL:INIT" on "VISA resource" with the
// calibration's long time-out ("error out" := its error), the running maxima
// cleared with `resetMaxValues`, then the message hidden and "Offset" false and
// enabled again, whatever the instrument answered. The result is the
// calibration's error. The application ending (the main window closed, or a
// press of "Stop" waiting) gives the zeroing up without an error: during the
// pause no calibration is sent; during the calibration its answer is not
// waited for (the query given up with a device clear within one 10 ms poll).
// Other presses wait until the zeroing has ended. A release does nothing and
// gives no error.
ZeroOffsetResult ZeroOffset(mainroutine::MainContext& ctx, bool newValue,
                            screen::ResetMaxValuesRoutine resetMaxValues = ResetMaxValues);

}  // namespace hm::measure
