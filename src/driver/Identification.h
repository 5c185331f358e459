#pragma once
// What the application reads from the instrument's identification and
// capability answers; pure text work, no exchange.
#include <string>
#include <string_view>
#include <vector>

namespace hm::driver {

inline constexpr std::string_view kZorvixIdentificationPrefix = "Halvexa Instruments SA,Zorvix";

// The answer starts with the prefix, byte for byte (letter case counts).
bool IsZorvixIdentification(std::string_view answer);

// "Info" (maker, model fields, version fields, one per line) and the firmware
// version number from the first line of an identification answer.
struct IdentificationInfo {
    std::string info;
    double fwVersion = 0.0;
};
IdentificationInfo ParseIdentification(std::string_view identification);

// The measuring ranges ("Auto" first) and the units with their divisors
// (microtesla per unit), always of equal length.
struct Capabilities {
    std::vector<std::string> ranges;
    std::vector<std::string> units;
    std::vector<double> divisors;

    bool operator==(const Capabilities&) const = default;
};

// Ranges ";" unit, divisor, unit, divisor, ... as the instrument answers them.
Capabilities ParseCapabilities(std::string_view answer);
// The lists used when the instrument cannot be asked.
Capabilities BuiltInCapabilities();

// Items of a comma-separated text: adjacent and leading commas give no empty
// item; a text that ends in commas, or holds no item, ends with one empty item.
std::vector<std::string_view> CommaItems(std::string_view part);

}  // namespace hm::driver
