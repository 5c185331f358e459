#pragma once
// The "%g" number text of the panel run-time with precision 6, locale-free:
//   - "NaN", "Inf", "-Inf";
//   - fixed form: optional "-", the integer digits, ".", exactly six decimals;
//   - exponent form: a mantissa in [1, 10) written like the fixed form with one
//     integer digit, "E", "+" and the exponent for a magnitude of 1 or more, "-"
//     and the exponent's size below 1, no leading zeros ("1.234568E+4",
//     "1.500000E-7"); zero would be "0.000000E+0";
//   - both round half away from zero; a mantissa that rounds up to 10 becomes 1
//     and the exponent rises by one;
//   - the exponent form for 0 < |x| <= 1e-6 and for |x| >= 1e7; otherwise the
//     fixed form unless the exponent form is shorter, both counted without leading
//     zeros and the fixed form also without trailing zeros (ties keep the fixed form).
#include <cstddef>
#include <string>

namespace hm::sys {

// Enough room for any text FormatG6 writes ("-1.797693E+308", "-9999999.999999").
inline constexpr size_t kG6MaxChars = 24;

// Writes the text of `value` to `out` (at least kG6MaxChars bytes, no terminating
// zero) and returns its length. Never allocates.
size_t FormatG6(double value, char* out);
std::string FormatG6(double value);

}  // namespace hm::sys
