#pragma once
// Locale-free number text: the decimal point is always ".", whatever the
// environment's locale says.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace hm::sys {

// Fixed notation with `decimals` digits after the point ("%.9f").
std::string FormatFixed(double value, int decimals);
// Scientific notation with `decimals` digits after the point, an upper-case E
// and a signed exponent without leading zeros: 2.79 with 4 gives "2.7900E+0".
std::string FormatScientific(double value, int decimals);
// The shortest text that reads back as the same double.
std::string FormatShortest(double value);
// Decimal integer.
std::string FormatInt(int64_t value);

// The whole text as a number; nullopt when it is not one.
std::optional<double> ParseDouble(std::string_view text);
std::optional<int64_t> ParseInt(std::string_view text, int base = 10);

// Reads a decimal integer at the start of `text` (leading blanks skipped, an
// optional sign); `used` is the number of characters taken, 0 when no digit.
int64_t ScanInt(std::string_view text, size_t* used = nullptr);
// Reads a decimal number at the start of `text` (leading blanks skipped): an
// optional sign, digits with an optional fraction, an optional exponent. 0 when
// none stands there ("nan", "inf" and "+-5" are no numbers).
double ScanDouble(std::string_view text, size_t* used = nullptr);
// Reads back what our own formatters write (FormatFixed, FormatG6): a number as
// ScanDouble reads it, or the words "NaN", "Inf" and "-Inf" exactly so spelled.
// For our own files only; numbers from an instrument go through ScanDouble.
double ScanDoubleOrNonFinite(std::string_view text, size_t* used = nullptr);

}  // namespace hm::sys
