/*
 * Identifies an opened instrument, reads its ranges and units or falls back to the built-in lists,
 * then optionally resets it, threading one error record and session through each step.
 */
#include "driver/Initialize.h"

#include "driver/Identification.h"
#include "driver/Reset.h"
#include "driver/WriteAndRead.h"

namespace hm::driver {

InitializeResult Initialize(DriverIo& io, const sys::ErrorRecord& errorIn, const VisaResource& visaResource, bool reset,
                            bool idQuery) {
    InitializeResult out;
    if (errorIn.status) {
        out.errorOut = errorIn;
        out.dupVisaResource = visaResource;
        return out;
    }

    sys::ErrorRecord error = errorIn;
    VisaResource session = visaResource;
    if (!idQuery) {
        out.zorvix = true;
    } else {
        WriteAndReadResult idn = WriteAndRead(io, kDefaultNumBytes, kDefaultTimeoutMs, errorIn, "*IDN?", visaResource);
        out.zorvixDescription = std::move(idn.response);
        out.zorvix = IsZorvixIdentification(out.zorvixDescription);

        // Asked whether or not the identification matched; after an error it sends nothing.
        WriteAndReadResult caps = WriteAndRead(io, kDefaultNumBytes, kDefaultTimeoutMs, idn.errorOut,
                                               kCapabilitiesQuery, idn.dupVisaResource);
        // When the identification failed, this query sends nothing and fails as well, so the
        // built-in lists are used.
        Capabilities lists = caps.errorOut.status ? BuiltInCapabilities() : ParseCapabilities(caps.response);
        out.ranges = std::move(lists.ranges);
        out.units = std::move(lists.units);
        out.divisors = std::move(lists.divisors);
        // Only the identification's error goes on, so a failed capability query leaves the error
        // clear.
        error = std::move(idn.errorOut);
        session = std::move(caps.dupVisaResource);
    }

    // Without `idQuery`, `zorvix` is already true, so the reset depends on `reset` alone.
    if (reset && out.zorvix) {
        ResetResult r = Reset(io, error, session);
        error = std::move(r.errorOut);
        session = std::move(r.dupVisaResource);
    }
    out.errorOut = std::move(error);
    out.dupVisaResource = std::move(session);
    return out;
}

}  // namespace hm::driver
