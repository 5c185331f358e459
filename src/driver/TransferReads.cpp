/*
 * Holds the reads of an exchange. Read wraps ReadAppend around a fresh buffer. ReadAppend appends
 * one VISA read and clears the device after any error, merging the clear's record into the read's.
 * ReadSTBwTimeout reads the session's time-out attribute and then the status byte, passing the
 * first record into the second call.
 */
#include "driver/TransferReads.h"

#include "driver/VisaServices.h"

namespace hm::driver {

ReadResult Read(DriverIo& io, const sys::ErrorRecord& errorIn, uint32_t byteCount, const VisaResource& visaResource) {
    ReadResult out;
    ReadStatus r = ReadAppend(io, errorIn, byteCount, visaResource, out.readBuffer);
    out.errorOut = std::move(r.errorOut);
    out.returnCount = r.returnCount;
    out.dupVisaResource = visaResource;
    return out;
}

ReadStatus ReadAppend(DriverIo& io, const sys::ErrorRecord& errorIn, uint32_t byteCount,
                      const VisaResource& visaResource, std::string& buffer) {
    VisaReadStatus r = VisaReadAppend(io, errorIn, visaResource, byteCount, buffer);
    ReadStatus out{std::move(r.errorOut), r.returnCount};
    if (out.errorOut.status) {
        // Whatever failed, the instrument must not keep a half-sent answer for
        // the next exchange to find.
        VisaResult cleared = VisaClear(io, sys::ClearErrors(), visaResource);
        out.errorOut = sys::MergeErrors(out.errorOut, cleared.errorOut);
    } else if (out.errorOut.code == visa::kSuccessMaxCount) {
        out.errorOut = sys::ClearErrors();
    }
    return out;
}

ReadSTBResult ReadSTBwTimeout(DriverIo& io, const sys::ErrorRecord& errorIn, uint32_t /*stbTimeout*/,
                              const VisaResource& visaResourceName) {
    // The time-out value itself is not used; only its record gates the status-byte read.
    VisaGetPropertiesResult current = VisaGetProperties(io, errorIn, visaResourceName);
    VisaSTBResult stb = VisaSTB(io, current.errorOut, visaResourceName);
    return {stb.errorOut, stb.statusByte, visaResourceName};
}

}  // namespace hm::driver
