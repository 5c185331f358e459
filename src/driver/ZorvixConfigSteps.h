#pragma once
// What the configuration record becomes in the commands that apply it: pure
// mappings, checked without an instrument.
#include <cstdint>
#include <string>
#include <vector>

#include "driver/CommandTexts.h"
#include "driver/ZorvixConfigRecord.h"

namespace hm::driver {

// The record applied when a caller gives none (every caller of the system gives one).
config::ZorvixConfig DefaultZorvixConfigInput();

// Calibration off for the extra unit "ADC" past the instrument's units (raw
// converter values), on for every unit of the instrument.
CalibrationFunction CalibrationForUnits(uint8_t units, size_t instrumentUnitCount);
// The range text at `range` ("Auto" at 0); the empty text past the list.
std::string RangeTextFor(const std::vector<std::string>& ranges, uint16_t range);
// The trigger setup of the record.
TriggerSetup TriggerSetupFor(const config::ZorvixConfig& record);
// "1:1" 32-bit integers, "1:2" two-byte packing, "1:4" one-byte packing; any
// other value (a damaged settings file) is sent as "1:1", the format that loses nothing.
FormatFunction FormatForCompression(uint16_t compression);

}  // namespace hm::driver
