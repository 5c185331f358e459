#pragma once
// The measurement query: one command for the selected axes, the temperature and
// the time, one transfer, and the answer decoded into an `Output` record.
#include <cstdint>
#include <string>

#include "driver/MeasureRecords.h"
#include "driver/VisaResource.h"
#include "platform/system/ErrorRecord.h"

namespace hm::driver {

// The kind of query of the first selected axis; every later axis is fetched.
// Values beyond FETCh are accepted and act as MEASure.
enum class MeasureFunction : uint16_t { MEASure = 0, READ = 1, FETCh = 2 };

// The routine's inputs besides the error and the session, with their defaults.
struct MeasureRequest {
    uint32_t timeoutMs = 1000;  // "Timeout (ms)"
    bool sleep = false;         // append ";:SYST:SLEE"
    uint8_t digits = 5;         // second number of every array query (1 to 5)
    MeasureFunction function = MeasureFunction::MEASure;
    uint16_t size = 1;          // samples per axis (1 to 2048), passed unchecked
    Select select{false, true, false, false, false};
};

struct MeasureResult {
    sys::ErrorRecord errorOut;
    Output output;
    VisaResource dupVisaResource;
};

// Bytes asked for by each read of the measurement transfer.
inline constexpr uint32_t kMeasureReadBytes = 49216;

// The command text, without the status-byte query the transfer appends.
std::string MeasureCommand(const MeasureRequest& request);

// One transfer through WriteAndRead, then AnswerDecode of its response, which
// runs whatever the error (an incoming error decodes the empty answer).
MeasureResult MEASure_FETCh_READ(DriverIo& io, const MeasureRequest& request, const sys::ErrorRecord& errorIn,
                                 const VisaResource& visaResource);

}  // namespace hm::driver
