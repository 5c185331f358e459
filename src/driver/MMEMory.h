#pragma once
// The instrument's file memory: its file list, or the contents of one file.
#include <cstdint>
#include <string>

#include "driver/VisaResource.h"
#include "platform/system/ErrorRecord.h"

namespace hm::driver {

enum class MMEMoryWhat : uint16_t { CATalog = 0, DATA = 1 };

struct MMEMoryResult {
    sys::ErrorRecord errorOut;
    std::string response;  // bytes, binary parts unchanged
    VisaResource dupVisaResource;
};

// ":MMEM?" for CATalog (and any value other than DATA); for DATA ":MMEM:DATA? "
// followed by the file name in double quotes.
std::string MMEMoryCommand(const std::string& filename, MMEMoryWhat what);

// Inputs in connector order. An incoming error sends nothing and passes on.
MMEMoryResult MMEMory(DriverIo& io, const sys::ErrorRecord& errorIn, const std::string& filename, MMEMoryWhat what,
                      const VisaResource& visaResource);

}  // namespace hm::driver
