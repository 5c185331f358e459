#pragma once
// Instrument discovery: the VISA resource names that match the instrument's
// search expression, sorted by their bytes, the serial number read out of each,
// and the one whose serial number is wanted. Nothing is sent to an instrument.
#include <cstdint>
#include <string>
#include <vector>

#include "driver/VisaResource.h"
#include "platform/system/ErrorRecord.h"

namespace hm::driver {

struct EnumerateInputs {
    std::string prefixPattern = "USB?*::0x2E8D::0x0A5C::";
    std::string postfixPattern = "::INSTR";
    std::string serialNoPattern = "%x";  // scan format of the serial number
    uint32_t snOffset = 22;              // where the serial number starts in a resource name
    std::string serialNumber;            // the one wanted
    sys::ErrorRecord errorIn;
};

struct EnumerateResult {
    std::vector<std::string> serialNumbers;  // in the order of the sorted resource names
    uint16_t index = 0;                      // the chosen one; 0 when none matches
    VisaResource visaResource;               // the chosen resource name (not opened)
    sys::ErrorRecord errorOut;
};

EnumerateResult Enumerate(DriverIo& io, const EnumerateInputs& inputs);

// The text a scan format's one conversion consumes at `offset`: "%x" hex
// digits, "%d" an optionally signed decimal, "%u" and "%o" digits, "%s" a run
// without blanks. Empty when nothing matches there.
std::string ScanField(const std::string& text, const std::string& format, size_t offset);

}  // namespace hm::driver
