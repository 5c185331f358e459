#pragma once
// The bus-trigger dialog: with the trigger source "BUS" the user sends the
// samples' triggers one by one, with cancel, time-out and help.
#include <cstdint>
#include <functional>

#include "driver/VisaResource.h"
#include "platform/system/ErrorRecord.h"

namespace hm::driver {

// The dialog's own error records.
inline const sys::ErrorRecord kBusTriggerTimeoutError{true, static_cast<int32_t>(0xBFFF0015),
                                                      "Timeout waiting for trigger"};
inline const sys::ErrorRecord kBusTriggerCancelError{true, static_cast<int32_t>(0xBFFF0030), "User cancelled triggers"};

// The help page the dialog's "Help" button shows.
inline constexpr int32_t kBusTriggerHelpPage = 6;

// Shows one help page and returns once its window has closed. The help dialog
// belongs to the application above the driver, so the caller hands it in.
using ShowHelpPage = std::function<void(int32_t page)>;

struct WaitForBusTriggerResult {
    sys::ErrorRecord errorOut;
    bool holdOut = false;   // "Hold Out"
    uint16_t triggers = 0;  // "Triggers": triggers sent in this call
    VisaResource dupVisaResource;
    // The main window was closed (the application is stopping): the dialog
    // ended early and the outputs above are not to be taken.
    bool windowClosed = false;
};

// Modal: opens the dialog's window full screen and returns when it has closed.
// Each "Trigger" press sends one bus trigger; the dialog ends after `noRequested`
// of them, on "Cancel" (":ABOR", the cancel error) or when no button is pressed
// for `timeoutMs` (":ABOR", the time-out error; a negative time-out waits without
// limit). An incoming error suppresses triggers and ":ABOR" but the dialog runs.
// "Timeout (ms)" and "No. requested" are read from the panel at each use, so the
// user may change them in the dialog. "Help" shows page 6 with `showHelpPage`.
// Closing its window through the platform is "Cancel".
WaitForBusTriggerResult WaitForBusTrigger(DriverIo& io, int32_t timeoutMs, const sys::ErrorRecord& errorIn, bool holdIn,
                                          uint16_t noRequested, const VisaResource& visaResource,
                                          const ShowHelpPage& showHelpPage);

}  // namespace hm::driver
