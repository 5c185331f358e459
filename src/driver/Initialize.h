#pragma once
// Starts the conversation with an opened instrument: identification, the ranges
// and units it offers, and an optional reset.
#include <string>
#include <vector>

#include "driver/VisaResource.h"
#include "platform/system/ErrorRecord.h"

namespace hm::driver {

inline constexpr char kCapabilitiesQuery[] = ":SENS:ALL?;:UNIT:ALL?";

struct InitializeResult {
    sys::ErrorRecord errorOut;
    std::string zorvixDescription;  // "Zorvix Description ": the identification answer as received
    bool zorvix = false;            // the answer identifies a Zorvix
    VisaResource dupVisaResource;
    std::vector<double> divisors;     // microtesla per unit, parallel to `units`
    std::vector<std::string> ranges;  // "Auto" first
    std::vector<std::string> units;
};

// "*IDN?", then ":SENS:ALL?;:UNIT:ALL?" (the built-in lists when that exchange
// fails; its own error is not passed on), then the reset when `reset` is set and
// the identification matched. `idQuery` false asks nothing: "Zorvix" TRUE, empty
// lists, and the reset alone when asked for.
InitializeResult Initialize(DriverIo& io, const sys::ErrorRecord& errorIn, const VisaResource& visaResource,
                            bool reset = true, bool idQuery = true);

}  // namespace hm::driver
