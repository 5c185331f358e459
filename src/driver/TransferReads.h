#pragma once
// The two reads of an exchange: `Read` (one VISA read; a device clear after a
// failed read) and `ReadSTBwTimeout` (one read of the status byte). Only
// `WriteAndRead` calls them.
#include <cstdint>
#include <string>

#include "driver/VisaResource.h"
#include "platform/system/ErrorRecord.h"

namespace hm::driver {

struct ReadResult {
    sys::ErrorRecord errorOut;
    uint32_t returnCount = 0;
    std::string readBuffer;
    VisaResource dupVisaResource;
};

struct ReadSTBResult {
    sys::ErrorRecord errorOut;
    uint16_t statusByte = 0;
    VisaResource visaResourceNameOut;
};

// Reads up to `byteCount` bytes. When the record after the read carries an error
// (its own or the incoming one) the device is cleared; a read that filled the
// count gives a clean record.
ReadResult Read(DriverIo& io, const sys::ErrorRecord& errorIn, uint32_t byteCount, const VisaResource& visaResource);

// The same read appended to `buffer`: the record and the count of bytes appended.
struct ReadStatus {
    sys::ErrorRecord errorOut;
    uint32_t returnCount = 0;
};
ReadStatus ReadAppend(DriverIo& io, const sys::ErrorRecord& errorIn, uint32_t byteCount,
                      const VisaResource& visaResource, std::string& buffer);

// Reads the session's time-out attribute, then the status byte under that
// time-out: `stbTimeout` is taken but not applied.
ReadSTBResult ReadSTBwTimeout(DriverIo& io, const sys::ErrorRecord& errorIn, uint32_t stbTimeout,
                              const VisaResource& visaResourceName);

}  // namespace hm::driver
