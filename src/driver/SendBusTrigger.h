#pragma once
// One software (bus) trigger on the instrument's session. The trigger goes to
// the session directly, without the transfer semaphore or a lock.
#include "driver/VisaResource.h"
#include "platform/system/ErrorRecord.h"

namespace hm::driver {

struct SendBusTriggerResult {
    sys::ErrorRecord errorOut;  // a VISA failure: its status as code, source "VisaTrig"
    VisaResource dupVisaResource;
};

// Does nothing on an incoming error.
SendBusTriggerResult SendBusTrigger(DriverIo& io, const sys::ErrorRecord& errorIn, const VisaResource& visaResource);

}  // namespace hm::driver
