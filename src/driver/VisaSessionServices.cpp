// Opening, closing, locking and the time-out attribute of a session.
#include "driver/VisaServices.h"

#include "platform/panel/Runtime.h"

namespace hm::driver {

namespace {
// Runs `op` on the session behind the name; the name's own resolution fails
// like the operation would.
template <class Op>
sys::ErrorRecord OnSession(DriverIo& io, const sys::ErrorRecord& errorIn, const VisaResource& name,
                           const char* operation, Op op) {
    visa::ViSession session = 0;
    // A negative resolution status returns an error record naming the operation without running
    // `op`; otherwise the status of `op` decides, and a zero status hands `errorIn` on unchanged.
    if (visa::ViStatus s = io.visa.sessionFor(name, session); s < 0) return VisaStatusRecord(s, operation);
    return VisaStatusRecord(op(session), operation, errorIn);
}
}  // namespace

// Counts every touch of the probe and stamps it with the runtime clock's millisecond tick.
void NoteProbeTouched(DriverIo& io) {
    ++io.probeTouches;
    io.lastTouchTick = io.runtime.clock().tickMs();
}

VisaOpenResult VisaOpen(DriverIo& io, const sys::ErrorRecord& errorIn, const VisaResource& resourceName) {
    // An incoming error skips the open and notes no touch; the record and the name go out
    // unchanged.
    if (errorIn.status) return {errorIn, resourceName};
    NoteProbeTouched(io);
    // The handle written into `session` is not kept here: the result carries only the name, and
    // later calls resolve that name again through `sessionFor`.
    visa::ViSession session = 0;
    return {VisaStatusRecord(io.visa.open(resourceName, session), "VisaOpen", errorIn), resourceName};
}

VisaResult VisaClose(DriverIo& io, const sys::ErrorRecord& errorIn, const VisaResource& visaResource) {
    if (errorIn.status) return {errorIn, visaResource};
    NoteProbeTouched(io);
    // A closed session has no query left in flight.
    if (io.queryInFlight && io.queryInFlight->session == visaResource) io.queryInFlight.reset();
    // The query in flight is dropped before the close runs, so it is gone even when the close
    // fails.
    return {OnSession(io, errorIn, visaResource, "VisaClose", [&](visa::ViSession s) { return io.visa.close(s); }),
            visaResource};
}

VisaResult VisaLock(DriverIo& io, const sys::ErrorRecord& errorIn, const VisaResource& visaResource) {
    // Lock and unlock note no probe touch, unlike open, close and the transfers.
    if (errorIn.status) return {errorIn, visaResource};
    return {OnSession(io, errorIn, visaResource, "VisaLock", [&](visa::ViSession s) { return io.visa.lock(s); }),
            visaResource};
}

VisaResult VisaUnlock(DriverIo& io, const sys::ErrorRecord& errorIn, const VisaResource& visaResource) {
    if (errorIn.status) return {errorIn, visaResource};
    return {OnSession(io, errorIn, visaResource, "VisaUnlock", [&](visa::ViSession s) { return io.visa.unlock(s); }),
            visaResource};
}

VisaResult VisaSetProperties(DriverIo& io, const sys::ErrorRecord& errorIn, const VisaResource& visaResource,
                             uint32_t timeoutMs) {
    if (errorIn.status) return {errorIn, visaResource};
    // The time-out is given in milliseconds and goes straight to the session's `setTimeout`.
    return {OnSession(io, errorIn, visaResource, "VisaSetProperties",
                      [&](visa::ViSession s) { return io.visa.setTimeout(s, timeoutMs); }),
            visaResource};
}

VisaGetPropertiesResult VisaGetProperties(DriverIo& io, const sys::ErrorRecord& errorIn,
                                          const VisaResource& visaResource) {
    if (errorIn.status) return {errorIn, 0, visaResource};
    uint32_t timeoutMs = 0;
    sys::ErrorRecord e = OnSession(io, errorIn, visaResource, "VisaGetProperties",
                                   [&](visa::ViSession s) { return io.visa.getTimeout(s, timeoutMs); });
    // A failed read reports a time-out of 0, whatever `getTimeout` may have written.
    return {e, e.status ? 0 : timeoutMs, visaResource};
}

}  // namespace hm::driver
