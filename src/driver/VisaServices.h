#pragma once
// The VISA operations as driver routines. Each takes an error record and gives
// one: with an incoming error it calls nothing and gives empty outputs (empty
// text, count 0, status byte 0, empty list) and the record unchanged. A negative
// VISA status gives {true, status, "<operation>"}; a positive completion code
// travels as a warning (status false) and is no error. The resource name is
// passed on unchanged as "Dup VISA resource"; the session behind it is found in
// the VISA layer's session registry.
#include <cstdint>
#include <string>
#include <vector>

#include "driver/VisaResource.h"
#include "platform/system/ErrorRecord.h"
#include "platform/visa/Visa.h"

namespace hm::driver {

struct VisaResult {
    sys::ErrorRecord errorOut;
    VisaResource dupVisaResource;
};

struct VisaOpenResult {
    sys::ErrorRecord errorOut;
    VisaResource visaResource;  // the name that now stands for the open session
};

struct VisaFindResourceResult {
    sys::ErrorRecord errorOut;
    std::vector<std::string> resources;  // in the order the library lists them
};

struct VisaWriteResult {
    sys::ErrorRecord errorOut;
    uint32_t returnCount = 0;
    VisaResource dupVisaResource;
};

struct VisaReadResult {
    sys::ErrorRecord errorOut;
    std::string readBuffer;
    uint32_t returnCount = 0;
    VisaResource dupVisaResource;
};

struct VisaSTBResult {
    sys::ErrorRecord errorOut;
    uint16_t statusByte = 0;
    VisaResource dupVisaResource;
};

struct VisaGetPropertiesResult {
    sys::ErrorRecord errorOut;
    uint32_t timeoutMs = 0;
    VisaResource dupVisaResource;
};

// Access mode 0 (no lock), open time-out 0; a live session open to the same
// name is reused.
// Counts one message, clear, trigger, open or close sent to the probe, and when.
void NoteProbeTouched(DriverIo& io);

VisaOpenResult VisaOpen(DriverIo& io, const sys::ErrorRecord& errorIn, const VisaResource& resourceName);
VisaResult VisaClose(DriverIo& io, const sys::ErrorRecord& errorIn, const VisaResource& visaResource);
// Finding nothing is no error: an empty list.
VisaFindResourceResult VisaFindResource(DriverIo& io, const sys::ErrorRecord& errorIn, const std::string& expression);
VisaWriteResult VisaWrite(DriverIo& io, const sys::ErrorRecord& errorIn, const VisaResource& visaResource,
                          const std::string& text);
VisaReadResult VisaRead(DriverIo& io, const sys::ErrorRecord& errorIn, const VisaResource& visaResource,
                        uint32_t byteCount);
// The same read appended to `buffer` (at most `byteCount` bytes), so that a
// caller that keeps its buffer reads without a new text: the record and the
// count of bytes appended.
struct VisaReadStatus {
    sys::ErrorRecord errorOut;
    uint32_t returnCount = 0;
};
VisaReadStatus VisaReadAppend(DriverIo& io, const sys::ErrorRecord& errorIn, const VisaResource& visaResource,
                              uint32_t byteCount, std::string& buffer);
VisaSTBResult VisaSTB(DriverIo& io, const sys::ErrorRecord& errorIn, const VisaResource& visaResource);
// The same read into `statusByte` (0 after an error), giving the record: a poll
// repeated while an answer is awaited copies no resource name.
sys::ErrorRecord VisaSTBInto(DriverIo& io, const sys::ErrorRecord& errorIn, const VisaResource& visaResource,
                             uint16_t& statusByte);
VisaResult VisaClear(DriverIo& io, const sys::ErrorRecord& errorIn, const VisaResource& visaResource);
// One software trigger, default protocol.
VisaResult VisaTrig(DriverIo& io, const sys::ErrorRecord& errorIn, const VisaResource& visaResource);
// Exclusive lock, lock time-out 0, no key.
VisaResult VisaLock(DriverIo& io, const sys::ErrorRecord& errorIn, const VisaResource& visaResource);
VisaResult VisaUnlock(DriverIo& io, const sys::ErrorRecord& errorIn, const VisaResource& visaResource);
// The time-out attribute (milliseconds).
VisaResult VisaSetProperties(DriverIo& io, const sys::ErrorRecord& errorIn, const VisaResource& visaResource,
                             uint32_t timeoutMs);
VisaGetPropertiesResult VisaGetProperties(DriverIo& io, const sys::ErrorRecord& errorIn,
                                          const VisaResource& visaResource);

// The record of one VISA status for an operation: an error when negative, a
// warning when a positive completion code, else `incoming` (clean or a warning).
sys::ErrorRecord VisaStatusRecord(visa::ViStatus status, const char* operation, const sys::ErrorRecord& incoming = {});

}  // namespace hm::driver
