#include "driver/WriteAndRead.h"

#include <algorithm>
#include <string_view>

#include "driver/TransferReads.h"
#include "driver/VisaServices.h"
#include "platform/panel/SlicedWait.h"
#include "platform/system/NumberText.h"
#include "platform/visa/NamedSemaphore.h"

namespace hm::driver {

namespace {
constexpr uint32_t kPollTimeoutMs = 200;
constexpr uint32_t kErrorAnswerBytes = 100;
const char* const kErrorQuery = ":SYST:ERR?;*STB?";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

uint16_t SaturatedStatusByte(int64_t value) { return static_cast<uint16_t>(std::clamp<int64_t>(value, 0, UINT16_MAX)); }

char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Whether "*IDN?" occurs in the command, letters compared without case.
bool IsIdentificationQuery(std::string_view command) {
    constexpr std::string_view kIdentification = "*IDN?";
    for (size_t at = 0; at + kIdentification.size() <= command.size(); ++at) {
        size_t k = 0;
        while (k < kIdentification.size() && UpperAscii(command[at + k]) == kIdentification[k]) ++k;
        if (k == kIdentification.size()) return true;
    }
    return false;
}

// Takes the status byte off the end of an answer: a run of digits followed by a
// line feed at the very end is removed and read as the status byte (0 when there
// is none); then one ";" left standing at the end is removed.
uint16_t TrimStatusByte(std::string& answer) {
    uint16_t stb = 0;
    if (!answer.empty() && answer.back() == '\n') {
        const size_t end = answer.size() - 1;
        size_t start = end;
        while (start > 0 && IsDigit(answer[start - 1])) --start;
        if (start < end) {
            stb = SaturatedStatusByte(sys::ScanInt(std::string_view(answer).substr(start, end - start)));
            answer.erase(start);
        }
    }
    if (!answer.empty() && answer.back() == ';') answer.pop_back();
    return stb;
}

struct ErrorQueueEntry {
    int32_t code = 0;
    std::string message;
    uint16_t statusByte = 0;
};

// One answer of ":SYST:ERR?;*STB?": <code>,"<message>";<status byte>.
ErrorQueueEntry ParseErrorAnswer(const std::string& answer) {
    ErrorQueueEntry e;
    const size_t pair = answer.find(",\"");
    const std::string before = pair == std::string::npos ? answer : answer.substr(0, pair);
    const std::string rest = pair == std::string::npos ? std::string() : answer.substr(pair + 2);
    e.code = static_cast<int32_t>(std::clamp<int64_t>(sys::ScanInt(before), INT32_MIN, INT32_MAX));
    // The closing quote is looked for from the rest's third character on, so a
    // message of fewer than two characters is not found and the rest stays whole.
    const size_t close = rest.size() > 2 ? rest.find("\";", 2) : std::string::npos;
    if (close == std::string::npos) {
        e.message = rest;
    } else {
        e.message = rest.substr(0, close);
        e.statusByte = SaturatedStatusByte(sys::ScanInt(std::string_view(rest).substr(close + 2)));
    }
    return e;
}

// Read loop: one read per pass; a poll when the read filled its buffer (or for
// the identification) tells whether more is waiting. The answer goes to
// `out.response`, each pass's status byte to `out.statusBytes`; gives the last.
uint16_t ReadAnswer(DriverIo& io, sys::ErrorRecord& exchange, uint32_t numBytes, bool identification,
                    const VisaResource& visaResource, WriteAndReadResult& out) {
    std::string& answer = out.response;
    for (;;) {
        ReadStatus r = ReadAppend(io, exchange, numBytes, visaResource, answer);
        exchange = r.errorOut;
        uint16_t stb = 0;
        bool more = false;
        if (r.returnCount >= numBytes || identification) {
            ReadSTBResult polled = ReadSTBwTimeout(io, exchange, kPollTimeoutMs, visaResource);
            exchange = polled.errorOut;
            stb = polled.statusByte;
            more = (stb & kMessageAvailable) != 0;
        }
        if (!identification && !more) stb = TrimStatusByte(answer);
        if (more && answer.size() >= kMaxAnswerBytes) {
            // Whatever is still coming must not reach the next exchange.
            const VisaResult cleared = VisaClear(io, sys::ClearErrors(), visaResource);
            exchange = sys::MergeErrors(
                sys::ErrorClusterFromErrorCode(kErrorAnswerTooLong, "Write and Read: answer longer than 1048576 bytes"),
                cleared.errorOut);
            more = false;
        }
        if (exchange.status) stb = 0;  // a failed pass ends the loop without a drain
        out.statusBytes.push_back(stb);
        if (!more) return stb;
    }
}

// Error-queue loop: drained while the instrument reports queued errors, at most
// kMaxErrorQueuePasses times; the first code becomes the exchange's error.
void DrainErrorQueue(DriverIo& io, sys::ErrorRecord& exchange, const VisaResource& visaResource,
                     WriteAndReadResult& out) {
    std::vector<ErrorQueueEntry> drained;
    for (int pass = 0; pass < kMaxErrorQueuePasses; ++pass) {
        exchange = VisaWrite(io, exchange, visaResource, kErrorQuery).errorOut;
        ReadResult r = Read(io, exchange, kErrorAnswerBytes, visaResource);
        exchange = r.errorOut;
        ErrorQueueEntry e = ParseErrorAnswer(r.readBuffer);
        out.errorDescription += e.message + "\r";
        out.statusBytes.push_back(e.statusByte);
        drained.push_back(std::move(e));
        if (!(drained.back().statusByte & kErrorQueueNotEmpty)) break;
    }
    if (!exchange.status && drained.front().code != 0)
        exchange = sys::ErrorClusterFromErrorCode(drained.front().code, drained.front().message);
}

// The answer waited for as AnswerWait says: Done once the status byte shows a
// message available (or a poll failed, or nothing could be written: the read
// loop then passes the error on), and also once the time-out has passed, with
// the session's time-out cut to kLastReadMs for the last read. A stop gives the
// query up with a device clear, so that no late answer waits in the instrument
// for the next exchange; input leaves it in flight (the caller keeps it).
ExchangeEnd AwaitAnswer(DriverIo& io, sys::ErrorRecord& exchange, uint32_t timeoutMs, const VisaResource& visaResource,
                        const AnswerWait& wait) {
    if (exchange.status) return ExchangeEnd::Done;
    const auto inputCame = [&wait] { return wait.inputCame && wait.inputCame(); };
    const uint32_t quietMs = std::min(wait.quietMs, timeoutMs);
    panel::WaitEnd end = panel::WaitForInputFor(io.runtime, quietMs, panel::kInputSliceMs, inputCame);
    if (end == panel::WaitEnd::Waited) {
        end = panel::WaitInSlicesFor(io.runtime, timeoutMs - quietMs, kAnswerPollMs, inputCame, [&] {
            uint16_t statusByte = 0;
            exchange = VisaSTBInto(io, exchange, visaResource, statusByte);
            return exchange.status || (statusByte & kMessageAvailable) != 0;
        });
    }
    switch (end) {
        case panel::WaitEnd::Ready: return ExchangeEnd::Done;
        case panel::WaitEnd::Waited:
            exchange = VisaSetProperties(io, exchange, visaResource, std::min(timeoutMs, kLastReadMs)).errorOut;
            return ExchangeEnd::Done;
        case panel::WaitEnd::Input: return ExchangeEnd::Input;
        case panel::WaitEnd::Stopped: break;
    }
    exchange = VisaClear(io, exchange, visaResource).errorOut;
    return ExchangeEnd::Stopped;
}

// A query left in flight is given up before any other exchange, so that its
// answer cannot be read as that one's.
sys::ErrorRecord ClearQueryInFlight(DriverIo& io, const sys::ErrorRecord& exchange) {
    if (exchange.status || !io.queryInFlight) return exchange;
    const VisaResource session = std::move(io.queryInFlight->session);
    io.queryInFlight.reset();
    return VisaClear(io, exchange, session).errorOut;
}
}  // namespace

bool InFlight(const DriverIo& io, const VisaResource& visaResource, const std::string& text) {
    return io.queryInFlight && io.queryInFlight->session == visaResource && io.queryInFlight->text == text;
}

WriteAndReadResult WriteAndRead(DriverIo& io, uint32_t numBytes, uint32_t timeoutMs, const sys::ErrorRecord& errorIn,
                                const std::string& command, const VisaResource& visaResource) {
    WriteAndReadResult out;
    std::string text;
    WriteAndReadInto(io, numBytes, timeoutMs, errorIn, command, visaResource, out, text);
    return out;
}

void WriteAndReadInto(DriverIo& io, uint32_t numBytes, uint32_t timeoutMs, const sys::ErrorRecord& errorIn,
                      const std::string& command, const VisaResource& visaResource, WriteAndReadResult& out,
                      std::string& text, const AnswerWait* answerWait) {
    // Every field is written again; the texts and the list keep their capacity.
    out.end = ExchangeEnd::Done;
    out.dupVisaResource = visaResource;
    out.errorDescription.clear();
    out.response.clear();
    out.statusBytes.clear();
    if (errorIn.status) {
        out.errorOut = errorIn;
        return;
    }

    const bool identification = IsIdentificationQuery(command);
    text = command;
    if (!identification) text += ";*STB?";

    // Semaphore, then lock; given back in the opposite order on every path.
    const sys::ErrorRecord acquired = io.semaphores.acquire(kTransferSemaphore, 1, -1, sys::ClearErrors());
    const sys::ErrorRecord locked = VisaLock(io, acquired, visaResource).errorOut;

    sys::ErrorRecord exchange = locked;
    exchange = VisaSetProperties(io, exchange, visaResource, timeoutMs).errorOut;
    if (answerWait && InFlight(io, visaResource, text)) {
        // Written before, its answer not read yet: the wait goes on.
        if (!exchange.status) io.queryInFlight.reset();
    } else {
        exchange = ClearQueryInFlight(io, exchange);
        exchange = VisaWrite(io, exchange, visaResource, text).errorOut;
    }
    if (answerWait) out.end = AwaitAnswer(io, exchange, timeoutMs, visaResource, *answerWait);
    if (out.end == ExchangeEnd::Input) io.queryInFlight = QueryInFlight{visaResource, text};
    if (out.end == ExchangeEnd::Done) {
        const uint16_t lastStatusByte = ReadAnswer(io, exchange, numBytes, identification, visaResource, out);
        if (lastStatusByte & kErrorQueueNotEmpty) DrainErrorQueue(io, exchange, visaResource, out);
    }

    const sys::ErrorRecord unlocked = VisaUnlock(io, locked, visaResource).errorOut;
    const sys::ErrorRecord released = io.semaphores.release(kTransferSemaphore, acquired);

    if (released.status)
        out.errorOut = released;
    else if (unlocked.status)
        out.errorOut = unlocked;
    else if (exchange.status)
        out.errorOut = exchange;
    else
        out.errorOut = sys::ClearErrors();
}

}  // namespace hm::driver
