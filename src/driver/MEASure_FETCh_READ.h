#pragma once
// The measurement query: one command for the selected axes, the temperature and
// the time, one transfer, and the answer decoded into an `Output` record.
#include <cstdint>
#include <optional>
#include <string>

#include "driver/MeasureCommand.h"
#include "driver/MeasureRecords.h"
#include "driver/VisaResource.h"
#include "driver/WriteAndRead.h"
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

// What a caller keeps for its blocks: the command of the last request (built
// again only when the request changes), the exchange's texts and the decoded
// arrays, all with their capacity.
struct MeasureBuffers {
    std::optional<MeasureRequest> commandRequest;
    std::string command;
    std::string commandText;  // the command as written, with the status-byte query
    WriteAndReadResult exchange;
    Output output;
};

// Whether the measurement query last written with `kept` waits, left in flight
// by the user's input, for its answer on `visaResource` (WriteAndRead.h).
bool FetchInFlight(const DriverIo& io, const VisaResource& visaResource, const MeasureBuffers& kept);

// The same query into `kept`: the decoded answer in `kept.output`; gives the
// error. "Dup VISA resource" is `visaResource` unchanged. Given `answerWait`,
// the answer is waited for as AnswerWait says (WriteAndRead.h); a query given
// up (`kept.exchange.end` not Done) decodes nothing and leaves `kept.output`.
sys::ErrorRecord MEASure_FETCh_READInto(DriverIo& io, const MeasureRequest& request, const sys::ErrorRecord& errorIn,
                                        const VisaResource& visaResource, MeasureBuffers& kept,
                                        const AnswerWait* answerWait = nullptr);

}  // namespace hm::driver
