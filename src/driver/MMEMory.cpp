/*
 * Builds the instrument's file-memory query and runs it as one write-and-read exchange with the
 * transfer's default byte count and time-out. An incoming error skips the exchange and returns
 * that error, an empty response and the same resource.
 */
#include "driver/MMEMory.h"

#include "driver/WriteAndRead.h"

namespace hm::driver {

// For example, "cal.dat" with DATA gives :MMEM:DATA? "cal.dat"; every value other than DATA gives
// the bare catalog query.
std::string MMEMoryCommand(const std::string& filename, MMEMoryWhat what) {
    if (what == MMEMoryWhat::DATA) return ":MMEM:DATA? \"" + filename + "\"";
    return ":MMEM?";
}

MMEMoryResult MMEMory(DriverIo& io, const sys::ErrorRecord& errorIn, const std::string& filename, MMEMoryWhat what,
                      const VisaResource& visaResource) {
    if (errorIn.status) return {errorIn, {}, visaResource};
    WriteAndReadResult exchange =
        WriteAndRead(io, kDefaultNumBytes, kDefaultTimeoutMs, errorIn, MMEMoryCommand(filename, what), visaResource);
    // The response is moved out whole, so the caller gets the exchange's bytes without a further
    // copy.
    return {std::move(exchange.errorOut), std::move(exchange.response), std::move(exchange.dupVisaResource)};
}

}  // namespace hm::driver
