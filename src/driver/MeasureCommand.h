#pragma once
// The measurement query's command text and the request it is built from.
#include <cstdint>
#include <string>

#include "driver/MeasureRecords.h"

namespace hm::driver {

// The kind of query of the first selected axis; every later axis is fetched.
// Values beyond FETCh are accepted and act as MEASure.
enum class MeasureFunction : uint16_t { MEASure = 0, READ = 1, FETCh = 2 };

// The measurement routine's inputs besides the error and the session, with their defaults.
struct MeasureRequest {
    uint32_t timeoutMs = 1000;  // "Timeout (ms)"
    bool sleep = false;         // append ";:SYST:SLEE"
    uint8_t digits = 5;         // second number of every array query (1 to 5)
    MeasureFunction function = MeasureFunction::MEASure;
    uint16_t size = 1;  // samples per axis (1 to 4096), passed unchecked
    Select select{.X = false, .Y = true, .Z = false, .Temperature = false, .Timestamp = false};

    bool operator==(const MeasureRequest&) const = default;
};

// The command text, without the status-byte query the transfer appends: the
// selected axes in the order X, Y, Z (the first with the query `function`
// names, the later ones fetched), then the temperature, time and sleep tails.
std::string MeasureCommand(const MeasureRequest& request);

}  // namespace hm::driver
