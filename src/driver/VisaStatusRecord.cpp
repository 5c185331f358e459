/*
 * Maps a VISA status to a record: negative means error, positive means a non-error record carrying
 * the code, and zero returns `incoming`.
 */
#include "driver/VisaServices.h"

namespace hm::driver {

sys::ErrorRecord VisaStatusRecord(visa::ViStatus status, const char* operation, const sys::ErrorRecord& incoming) {
    if (status < 0) return sys::ErrorRecord{true, status, operation};
    if (status > 0) return sys::ErrorRecord{false, status, operation};
    return incoming;
}

}  // namespace hm::driver
