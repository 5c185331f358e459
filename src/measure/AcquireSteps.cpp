#include "measure/AcquireSteps.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>

#include "driver/SampleSpacing.h"
#include "driver/Straighten.h"
#include "driver/TRIGger.h"
#include "platform/analysis/Rotation.h"
#include "platform/system/Rounding.h"

namespace hm::measure {

namespace {

// The longest block waited for (about 30 years) and the longest single wait,
// within which the 32-bit tick count cannot wrap.
constexpr double kLongestBlockMs = 1e12;
constexpr uint32_t kLongestWaitSliceMs = 3'600'000;

bool IsMeasurementWarning(int32_t code) { return code >= kTriggerTooFast && code <= kDataOverrunLost; }

// The matrix the block is corrected with, and the error after it: the identity
// after an incoming error, the kept matrix of this instrument, else the one the
// driver reads from "cal.dat" (an all-zero one with the error when that fails).
struct Correction {
    driver::RotationMatrix matrix;
    sys::ErrorRecord error;
};

Correction CorrectionFor(driver::DriverIo& io, driver::StraightenCache& cache, const sys::ErrorRecord& error,
                         const driver::VisaResource& session) {
    if (error.status) return {driver::IdentityMatrix(), error};
    if (const auto kept = cache.find(session)) return {*kept, error};
    // Empty arrays: only the matrix and the error are wanted here.
    driver::StraightenResult read = driver::Straighten(io, cache, error, {}, {}, {}, session);
    return {read.rotationMatrix, std::move(read.errorOut)};
}

}  // namespace

TriggerStart AcquireBlock(driver::DriverIo& io, const driver::VisaResource& session, bool continuous,
                          uint32_t timeoutMs, bool hold) {
    if (continuous) return {sys::ClearErrors(), sys::ClearErrors(), hold, session};
    driver::TriggerResult started =
        driver::TRIGger(io, sys::ClearErrors(), session, driver::TriggerFunction::INITiate, timeoutMs);
    TriggerStart out;
    out.chainError = TriggerClearErrors(started.errorOut);
    out.triggerError = std::move(started.errorOut);
    out.holdValue = true;
    out.session = std::move(started.dupVisaResource);
    return out;
}

double BlockSeconds(const config::ZorvixConfig& cfg) {
    if (config::IsTrigSource(cfg.TrigSource, config::TrigSource::BUS)) return 0.0;
    return cfg.TrigCount * config::SampleSpacing(cfg);
}

FetchWait PlanFetchWait(double blockSeconds, uint32_t timeoutMs, uint64_t sinceBlockBeganMs) {
    // A block longer than the program will ever wait is waited for as long as it can.
    const double blockMsExact = std::ceil(blockSeconds * 1000.0);
    const uint64_t blockMs = blockMsExact > 0.0 ? static_cast<uint64_t>(std::min(blockMsExact, kLongestBlockMs)) : 0;
    const uint64_t timeout = timeoutMs;
    const uint64_t due = blockMs + timeout;  // since the block began
    const uint64_t left = due > sinceBlockBeganMs ? due - sinceBlockBeganMs : 0;
    FetchWait w;
    w.beforeReadMs = left > 2 * timeout ? left - 2 * timeout : 0;
    // A time-out beyond 32 bits stays finite: only the largest value means "no time-out" to VISA.
    const uint64_t longestRead = std::max<uint64_t>(timeout, UINT32_MAX - 1);
    w.readTimeoutMs = static_cast<uint32_t>(std::min(std::max(left - w.beforeReadMs, timeout), longestRead));
    // The query is written `sinceBlockBeganMs + beforeReadMs` into the block.
    const uint64_t written = sinceBlockBeganMs + w.beforeReadMs;
    const uint64_t quiet = blockMs > written ? blockMs - written : 0;
    w.quietMs = static_cast<uint32_t>(std::min<uint64_t>(quiet, w.readTimeoutMs));
    return w;
}

uint32_t NextBlockBeganTick(const sys::TimeStamp& now, uint32_t nowTick, const sys::TimeStamp& t0,
                            double lastSampleSeconds, double blockSeconds) {
    if (!std::isfinite(lastSampleSeconds)) return nowTick;
    const double agoMs = sys::DiffSeconds(now, sys::AddSeconds(t0, lastSampleSeconds)) * 1000.0;
    // Within half the tick count's range, so that ticks still compare; no
    // block length gives no time at all.
    const double longestMs = blockSeconds > 0.0 ? std::min(blockSeconds * 1000.0, double{INT32_MAX}) : 0.0;
    const double bounded = agoMs > 0.0 ? std::min(agoMs, longestMs) : 0.0;
    return nowTick - sys::ToInteger<uint32_t>(bounded);
}

QueryWaitEnd WaitUntilQueryDue(panel::Runtime& runtime, uint64_t ms, const panel::Panel* inputEnds) {
    // With input to look for, short slices: a press is taken up within one of them.
    switch (panel::WaitInSlices(runtime, ms, inputEnds, inputEnds ? panel::kInputSliceMs : kLongestWaitSliceMs)) {
        case panel::WaitEnd::Input: return QueryWaitEnd::Input;
        case panel::WaitEnd::Stopped: return QueryWaitEnd::Stopped;
        case panel::WaitEnd::Waited:
        case panel::WaitEnd::Ready: break;
    }
    return QueryWaitEnd::QueryDue;
}

sys::ErrorRecord TriggerClearErrors(const sys::ErrorRecord& error) {
    return IsMeasurementWarning(error.code) ? sys::ClearErrors() : error;
}

sys::ErrorRecord MeasureClearErrors(const sys::ErrorRecord& error) {
    return IsMeasurementWarning(error.code) ? sys::ClearErrors() : error;
}

BusTriggerStep BusTriggerWait(driver::DriverIo& io, uint16_t source, uint16_t count, uint32_t timeoutMs,
                              const TriggerStart& start, const driver::ShowHelpPage& showHelpPage) {
    if (!config::IsTrigSource(source, config::TrigSource::BUS))
        return {sys::ClearErrors(), start.holdValue, start.session, false};
    // The dialog's time-out is signed (negative: none); a larger one waits as long as it can.
    const auto dialogTimeout = static_cast<int32_t>(std::min<uint32_t>(timeoutMs, INT32_MAX));
    driver::WaitForBusTriggerResult r = driver::WaitForBusTrigger(io, dialogTimeout, start.chainError, start.holdValue,
                                                                  count, start.session, showHelpPage);
    return {std::move(r.errorOut), r.holdOut, std::move(r.dupVisaResource), r.windowClosed};
}

int32_t StatusCode(const sys::ErrorRecord& triggerError, const sys::ErrorRecord& fetchError) {
    if (triggerError.status) return triggerError.code;
    if (fetchError.status) return fetchError.code;
    return 0;
}

sys::TimeStamp BlockStartTime(const sys::TimeStamp& t0, double instrumentTime, double period, size_t samples) {
    const int32_t steps = static_cast<int32_t>(std::min<size_t>(samples, INT32_MAX)) - 1;
    return sys::AddSeconds(t0, instrumentTime - period * steps);
}

bool StatusCodeCheck(int32_t code) {
    return code == kTriggerTooFast || code == kDataOverrun || code == kDataOverrunLost;
}

sys::ErrorRecord StraightenBlock(driver::DriverIo& io, driver::StraightenCache& cache, bool raw,
                                 const sys::ErrorRecord& error, const driver::Output& fetched,
                                 const driver::VisaResource& session, BlockArrays out) {
    const size_t n = std::min({fetched.X.size(), fetched.Y.size(), fetched.Z.size()});
    if (raw) {
        out.bx.assign(fetched.X.begin(), fetched.X.end());
        out.by.assign(fetched.Y.begin(), fetched.Y.end());
        out.bz.assign(fetched.Z.begin(), fetched.Z.end());
        out.b.resize(n);
        analysis::Magnitude3(fetched.X, fetched.Y, fetched.Z, out.b);
        return error;
    }
    Correction correction = CorrectionFor(io, cache, error, session);
    for (std::vector<double>* v : {&out.bx, &out.by, &out.bz, &out.b}) v->resize(n);
    analysis::RotateWithMagnitude(correction.matrix, fetched.X, fetched.Y, fetched.Z, out.bx, out.by, out.bz, out.b);
    return std::move(correction.error);
}

mainroutine::StateQueue MeasureFollowUp(uint16_t source) {
    if (config::IsTrigSource(source, config::TrigSource::BUS)) return {mainroutine::UIState::FullScreen};
    return mainroutine::SMEmptyState();
}

}  // namespace hm::measure
