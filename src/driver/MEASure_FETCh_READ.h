#pragma once
// The measurement query: one command for the selected axes, the temperature and
// the time, one transfer, and the answer decoded into an `Output` record.
#include <cstdint>

#include "driver/MeasureCommand.h"
#include "driver/MeasureRecords.h"
#include "driver/VisaResource.h"
#include "platform/system/ErrorRecord.h"

namespace hm::driver {

struct MeasureResult {
    sys::ErrorRecord errorOut;
    Output output;
    VisaResource dupVisaResource;
};

// Bytes asked for by each read of the measurement transfer.
inline constexpr uint32_t kMeasureReadBytes = 49216;

// One transfer of MeasureCommand(request) through WriteAndRead, then AnswerDecode
// of its response, which runs whatever the error (an incoming error decodes the
// empty answer: one 0 per selected axis).
MeasureResult MEASure_FETCh_READ(DriverIo& io, const MeasureRequest& request, const sys::ErrorRecord& errorIn,
                                 const VisaResource& visaResource);

}  // namespace hm::driver
