#pragma once
// The instrument setup dialog: the user edits the measuring part of the
// configuration record (trigger mode, period and rates, block size, time-out,
// averaging, compression); "OK" applies the edited record to the instrument.
#include <filesystem>
#include <optional>

#include "driver/VisaResource.h"
#include "driver/ZorvixConfigRecord.h"
#include "platform/system/ErrorRecord.h"
#include "platform/system/Paths.h"
#include "platform/system/TimeStamp.h"

namespace hm::dialogs {

// The help page the dialog's "Help" button shows.
inline constexpr int32_t kSetupZorvixHelpPage = 4;

struct SetupZorvixResult {
    sys::ErrorRecord errorOut;             // "Error out": what applying the record gave; none after "Cancel"
    config::ZorvixConfig zorvixConfigOut;  // "ZorvixConfig Out": the edited record, or the input after "Cancel"
    driver::VisaResource dupVisaResource;  // "Dup VISA resource": empty after "Cancel"
    // The time origin the instrument took while the record was applied ("OK");
    // empty after "Cancel", where the instrument was not touched.
    std::optional<sys::TimeStamp> t0;
    // The main window was closed (the application is stopping):
    // the outputs above are not to be taken.
    bool windowClosed = false;
};

// Modal: opens the dialog's own full-screen window over the others and returns
// when "OK" or "Cancel" has closed it; closing its window through the platform
// is "Cancel". "OK" applies the edited record with
// ZorvixConfig, passing `errorIn` on to it; `Units` and `Range` pass through
// unchanged. A failure to apply still closes the dialog, with the edited
// record and the error. A record holding a value the program cannot use (see
// config::RefusedValues) is not applied: a message box names the value and the
// probe's limits, and the dialog stays open. "Help" shows help page 4 and
// returns to the dialog.
SetupZorvixResult SetupZorvix(driver::DriverIo& io, const sys::ErrorRecord& errorIn,
                              const config::ZorvixConfig& zorvixConfigIn, const driver::VisaResource& visaResource,
                              const std::filesystem::path& exeDir = sys::ExecutableDir());

}  // namespace hm::dialogs
