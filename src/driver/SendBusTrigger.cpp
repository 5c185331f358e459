#include "driver/SendBusTrigger.h"

#include "platform/visa/Visa.h"

namespace hm::driver {

SendBusTriggerResult SendBusTrigger(DriverIo& io, const sys::ErrorRecord& errorIn, const VisaResource& visaResource) {
    if (errorIn.status) return {errorIn, visaResource};
    // The session of a resource name is the one already open to it: open reuses it.
    visa::ViSession session = 0;
    visa::ViStatus status = io.visa.open(visaResource, session);
    if (status >= 0) status = io.visa.assertTrigger(session);
    if (status < 0) return {sys::ErrorRecord{true, status, "VisaTrig"}, visaResource};
    return {sys::ClearErrors(), visaResource};
}

}  // namespace hm::driver
