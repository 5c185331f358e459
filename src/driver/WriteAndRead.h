#pragma once
// The one road of every exchange with the instrument: the command with ";*STB?"
// appended, the answer with its status byte, the error queue drained, all under
// the semaphore "Zorvix_WR" and an exclusive VISA lock.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "driver/VisaResource.h"
#include "platform/system/ErrorRecord.h"

namespace hm::driver {

// How an exchange ended: done (answered, or failed with its error), or ended
// unanswered because the user gave input (the query left in flight, AnswerWait)
// or the application is stopping (the query given up).
enum class ExchangeEnd : uint8_t { Done, Input, Stopped };

struct WriteAndReadResult {
    ExchangeEnd end = ExchangeEnd::Done;
    sys::ErrorRecord errorOut;
    std::string errorDescription;  // each instrument message followed by CR
    std::string response;          // the answer, status byte removed
    VisaResource dupVisaResource;
    std::vector<uint16_t> statusBytes;
};

// The status-byte bits the exchange looks at.
inline constexpr uint16_t kMessageAvailable = 0x10;
inline constexpr uint16_t kErrorQueueNotEmpty = 0x04;
// An instrument that keeps reporting queued errors is read at most this often
// per exchange, so it cannot hold the semaphore and the lock for ever.
inline constexpr int kMaxErrorQueuePasses = 64;
// One answer is read up to this many bytes (the largest real answer, a block of
// packed samples, is about 75 KB). An instrument that still reports more data
// past it is cleared and the exchange ends with kErrorAnswerTooLong, so a
// faulty device cannot hold the semaphore and the lock for ever either.
inline constexpr size_t kMaxAnswerBytes = 1u << 20;
inline constexpr int32_t kErrorAnswerTooLong = 5203;
inline constexpr const char* kTransferSemaphore = "Zorvix_WR";

// The exchange's defaults: bytes asked for by each read, and the VISA time-out.
inline constexpr uint32_t kDefaultNumBytes = 1024;
inline constexpr uint32_t kDefaultTimeoutMs = 10000;

// How an answer that may take as long as a block is awaited (the measuring
// fetch, the zeroing). For `quietMs` after the query is written its answer
// cannot have come (the block it waits for is not complete yet): the wait only
// looks for a stop and for the user's input, in slices of panel::kInputSliceMs.
// From then on the status byte is polled every kAnswerPollMs until it shows a
// message available, and the answer is read. A stop gives the query up with a
// device clear (nothing is read). Input, as `inputCame` tells before each
// slice, ends the exchange with the query left in flight
// (DriverIo::queryInFlight): awaited again, the same text on the same session
// is not written again and the next exchange goes on waiting for its answer,
// so that an answer the probe has formed meanwhile is not lost; any other
// exchange clears it first. When the exchange's time-out passes without an
// answer, one last read waits at most kLastReadMs more and fails with VISA's
// time-out, as a read under that time-out would have.
struct AnswerWait {
    std::function<bool()> inputCame;
    uint32_t quietMs = 0;
};
// How often the status byte is polled while an answer is awaited: the answer
// is read at most this long after it is complete.
inline constexpr uint32_t kAnswerPollMs = 10;
// The time-out of the one read after an answer has not come in time.
inline constexpr uint32_t kLastReadMs = 50;

// Whether `text` (as written, with the status-byte query) waits in flight for
// its answer on `visaResource`.
bool InFlight(const DriverIo& io, const VisaResource& visaResource, const std::string& text);

// Inputs in connector order; defaults: numBytes kDefaultNumBytes, timeoutMs
// kDefaultTimeoutMs, command "*IDN?".
WriteAndReadResult WriteAndRead(DriverIo& io, uint32_t numBytes, uint32_t timeoutMs, const sys::ErrorRecord& errorIn,
                                const std::string& command, const VisaResource& visaResource);

// The same exchange into `out`, whose texts and list keep their capacity, with
// `text` as the buffer of the message written: a caller that keeps both for
// every exchange allocates only when an answer is longer than before.
// Given `answerWait`, the answer is waited for as AnswerWait says; without it the
// read waits under the exchange's time-out.
void WriteAndReadInto(DriverIo& io, uint32_t numBytes, uint32_t timeoutMs, const sys::ErrorRecord& errorIn,
                      const std::string& command, const VisaResource& visaResource, WriteAndReadResult& out,
                      std::string& text, const AnswerWait* answerWait = nullptr);

}  // namespace hm::driver
