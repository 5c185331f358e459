#pragma once
// The records of the measurement query: which values to ask for, and what the
// decoded answer holds.
#include <cstdint>
#include <vector>

namespace hm::driver {

// Which axes and extra values to ask for and decode.
struct Select {
    bool X = false;
    bool Y = false;
    bool Z = false;
    bool Temperature = false;
    bool Timestamp = false;

    bool operator==(const Select&) const = default;
};

// One decoded answer. Values are as the instrument sent them, not scaled.
struct Output {
    std::vector<double> X;  // empty when X is not selected
    std::vector<double> Y;
    std::vector<double> Z;
    uint16_t Temperature = 0;  // low 16 bits of the temperature integer
    double Timestamp = 0.0;    // the instrument's time counter, seconds
    uint8_t Decimals = 0;      // ASCII: characters after the first value's point

    bool operator==(const Output&) const = default;
};

}  // namespace hm::driver
