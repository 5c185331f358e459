#include "driver/TransferReads.h"

#include "driver/VisaServices.h"

namespace hm::driver {

ReadResult Read(DriverIo& io, const sys::ErrorRecord& errorIn, uint32_t byteCount, const VisaResource& visaResource) {
    VisaReadResult r = VisaRead(io, errorIn, visaResource, byteCount);
    ReadResult out{r.errorOut, r.returnCount, std::move(r.readBuffer), r.dupVisaResource};
    if (out.errorOut.status) {
        // Whatever failed, the instrument must not keep a half-sent answer for
        // the next exchange to find.
        VisaResult cleared = VisaClear(io, sys::ClearErrors(), visaResource);
        out.errorOut = sys::MergeErrors(out.errorOut, cleared.errorOut);
    } else if (out.errorOut.code == visa::kSuccessMaxCount) {
        out.errorOut = sys::ClearErrors();
    }
    return out;
}

ReadSTBResult ReadSTBwTimeout(DriverIo& io, const sys::ErrorRecord& errorIn, uint32_t /*stbTimeout*/,
                              const VisaResource& visaResourceName) {
    VisaGetPropertiesResult current = VisaGetProperties(io, errorIn, visaResourceName);
    VisaSTBResult stb = VisaSTB(io, current.errorOut, visaResourceName);
    return {stb.errorOut, stb.statusByte, visaResourceName};
}

}  // namespace hm::driver
