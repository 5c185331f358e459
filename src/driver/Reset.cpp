#include "driver/Reset.h"

#include "driver/WriteAndRead.h"

namespace hm::driver {

ResetResult Reset(DriverIo& io, const sys::ErrorRecord& errorIn, const VisaResource& visaResource) {
    if (errorIn.status) return {errorIn, visaResource};
    WriteAndReadResult exchange = WriteAndRead(io, 1024, 10000, errorIn, kResetCommand, visaResource);
    return {std::move(exchange.errorOut), std::move(exchange.dupVisaResource)};
}

}  // namespace hm::driver
