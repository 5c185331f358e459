// Finding resources, writing, reading, the status byte, clear and trigger.
#include "driver/VisaServices.h"

namespace hm::driver {

namespace {
// The session behind a name, or the record of the failed resolution.
bool Resolve(DriverIo& io, const VisaResource& name, const char* operation, visa::ViSession& session,
             sys::ErrorRecord& failure) {
    visa::ViStatus s = io.visa.sessionFor(name, session);
    // Zero and positive statuses both count as resolved, so a positive resolution status leaves no
    // record.
    if (s >= 0) return true;
    failure = VisaStatusRecord(s, operation);
    return false;
}
}  // namespace

VisaFindResourceResult VisaFindResource(DriverIo& io, const sys::ErrorRecord& errorIn, const std::string& expression) {
    if (errorIn.status) return {errorIn, {}};
    std::vector<std::string> found;
    visa::ViStatus s = io.visa.findResources(expression, found);
    // Checked before the negative test, so this status never becomes an error: the caller gets
    // `errorIn` and an empty list.
    if (s == visa::kErrorResourceNotFound) return {errorIn, {}};  // nothing matches: no error
    if (s < 0) return {VisaStatusRecord(s, "VisaFindResource"), {}};
    // A positive status gives a non-error record with its code; zero keeps `errorIn`.
    return {VisaStatusRecord(s, "VisaFindResource", errorIn), std::move(found)};
}

VisaWriteResult VisaWrite(DriverIo& io, const sys::ErrorRecord& errorIn, const VisaResource& visaResource,
                          const std::string& text) {
    if (errorIn.status) return {errorIn, 0, visaResource};
    visa::ViSession session = 0;
    sys::ErrorRecord failure;
    if (!Resolve(io, visaResource, "VisaWrite", session, failure)) return {failure, 0, visaResource};
    // The touch is noted only once the name has resolved, but before the write, so a failed write
    // still counts.
    NoteProbeTouched(io);
    uint32_t written = 0;
    visa::ViStatus s = io.visa.write(session, text, written);
    // `written` is returned even when the write fails, holding whatever the VISA call set.
    return {VisaStatusRecord(s, "VisaWrite", errorIn), written, visaResource};
}

VisaReadResult VisaRead(DriverIo& io, const sys::ErrorRecord& errorIn, const VisaResource& visaResource,
                        uint32_t byteCount) {
    std::string buffer;
    // A read is an append into an empty buffer, so the count and the buffer describe the same
    // bytes.
    VisaReadStatus r = VisaReadAppend(io, errorIn, visaResource, byteCount, buffer);
    return {std::move(r.errorOut), std::move(buffer), r.returnCount, visaResource};
}

VisaReadStatus VisaReadAppend(DriverIo& io, const sys::ErrorRecord& errorIn, const VisaResource& visaResource,
                              uint32_t byteCount, std::string& buffer) {
    if (errorIn.status) return {errorIn, 0};
    visa::ViSession session = 0;
    sys::ErrorRecord failure;
    if (!Resolve(io, visaResource, "VisaRead", session, failure)) return {failure, 0};
    // Only bytes past `start` belong to this call; earlier content of the buffer is neither
    // counted nor cut.
    const size_t start = buffer.size();
    visa::ViStatus s = io.visa.read(session, byteCount, buffer);
    // Example: a 10-byte buffer, `byteCount` 4 and 6 bytes appended give a buffer resized to 14
    // and a count of 4.
    if (buffer.size() - start > byteCount) buffer.resize(start + byteCount);  // never more than asked for
    const auto count = static_cast<uint32_t>(buffer.size() - start);
    return {VisaStatusRecord(s, "VisaRead", errorIn), count};
}

VisaSTBResult VisaSTB(DriverIo& io, const sys::ErrorRecord& errorIn, const VisaResource& visaResource) {
    VisaSTBResult out;
    out.errorOut = VisaSTBInto(io, errorIn, visaResource, out.statusByte);
    out.dupVisaResource = visaResource;
    return out;
}

sys::ErrorRecord VisaSTBInto(DriverIo& io, const sys::ErrorRecord& errorIn, const VisaResource& visaResource,
                             uint16_t& statusByte) {
    // Zeroed first, so every early return leaves 0 in the status byte.
    statusByte = 0;
    if (errorIn.status) return errorIn;
    visa::ViSession session = 0;
    sys::ErrorRecord failure;
    if (!Resolve(io, visaResource, "VisaSTB", session, failure)) return failure;
    uint16_t stb = 0;
    visa::ViStatus s = io.visa.readSTB(session, stb);
    // A failed poll leaves the status byte at 0 rather than at whatever `readSTB` wrote.
    if (s >= 0) statusByte = stb;
    return VisaStatusRecord(s, "VisaSTB", errorIn);
}

VisaResult VisaClear(DriverIo& io, const sys::ErrorRecord& errorIn, const VisaResource& visaResource) {
    if (errorIn.status) return {errorIn, visaResource};
    visa::ViSession session = 0;
    sys::ErrorRecord failure;
    if (!Resolve(io, visaResource, "VisaClear", session, failure)) return {failure, visaResource};
    // Clear and trigger note a probe touch after resolving, like write.
    NoteProbeTouched(io);
    return {VisaStatusRecord(io.visa.clear(session), "VisaClear", errorIn), visaResource};
}

VisaResult VisaTrig(DriverIo& io, const sys::ErrorRecord& errorIn, const VisaResource& visaResource) {
    if (errorIn.status) return {errorIn, visaResource};
    visa::ViSession session = 0;
    sys::ErrorRecord failure;
    if (!Resolve(io, visaResource, "VisaTrig", session, failure)) return {failure, visaResource};
    NoteProbeTouched(io);
    return {VisaStatusRecord(io.visa.assertTrigger(session), "VisaTrig", errorIn), visaResource};
}

}  // namespace hm::driver
