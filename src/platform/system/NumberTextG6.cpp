#include "platform/system/NumberTextG6.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace hm::sys {

namespace {

constexpr int kDecimals = 6;

// |x| = m * 2^s with m odd (x finite and not zero).
void OddMantissa(double x, uint64_t& m, int& s) {
    int e = 0;
    const double f = std::frexp(std::fabs(x), &e);  // [0.5, 1) * 2^e, subnormals too
    m = static_cast<uint64_t>(std::ldexp(f, 53));
    s = e - 53;
    while ((m & 1u) == 0) {
        m >>= 1;
        ++s;
    }
}

// Whether |x| lies exactly halfway between two neighbouring multiples of 10^q,
// that is 2|x| / 10^q is an odd integer. Only then do round-half-to-even (what
// std::to_chars does) and round-half-away-from-zero (what we want) differ.
// With |x| = m 2^s and 10^q = 2^q 5^q: 2|x| / 10^q = m 5^-q 2^(s+1-q), which is an
// odd integer exactly when s = q - 1 and, for q > 0, 5^q divides m.
bool IsHalfway(double x, int q) {
    if (x == 0.0) return false;
    uint64_t m = 0;
    int s = 0;
    OddMantissa(x, m, s);
    if (s != q - 1) return false;
    if (q <= 0) return true;
    uint64_t power = 1;
    for (int i = 0; i < q; ++i) {
        if (power > m / 5) return false;  // 5^q > m: cannot divide it
        power *= 5;
    }
    return m % power == 0;
}

// Adds one unit in the last digit of the decimal text [first, last) (digits and
// at most one "."; a leading "-" is left alone). Returns the new end: one byte
// further when the carry runs out of the first digit ("9.99" -> "10.00").
char* IncrementLastDigit(char* first, char* last) {
    char* digits = first;
    if (*digits == '-') ++digits;
    for (char* p = last; p != digits;) {
        --p;
        if (*p == '.') continue;
        if (*p != '9') {
            ++*p;
            return last;
        }
        *p = '0';
    }
    std::memmove(digits + 1, digits, static_cast<size_t>(last - digits));
    *digits = '1';
    return last + 1;
}

// Fixed form with six decimals, rounded half away from zero.
char* WriteFixed(double x, char* out, char* end) {
    if (IsHalfway(x, -kDecimals)) {
        // The exact value has seven decimals, the last a 5: print it unrounded,
        // drop the 5 and round the rest away from zero.
        char* last = std::to_chars(out, end, x, std::chars_format::fixed, kDecimals + 1).ptr;
        return IncrementLastDigit(out, last - 1);
    }
    return std::to_chars(out, end, x, std::chars_format::fixed, kDecimals).ptr;
}

// The exponent of std::to_chars' scientific text "d.ddde+XX".
int ExponentOf(const char* first, const char* last) {
    const char* e = first;
    while (e != last && *e != 'e') ++e;
    int exponent = 0;
    if (e != last) std::from_chars(e + 1 + (e[1] == '+'), last, exponent);
    return exponent;
}

// Exponent form, rounded half away from zero.
char* WriteExponent(double x, char* out) {
    char digits[40];
    char* const end = digits + sizeof digits;
    char* last = std::to_chars(digits, end, x, std::chars_format::scientific, kDecimals + 1).ptr;
    int exponent = ExponentOf(digits, last);
    char* mantissaEnd = nullptr;
    if (IsHalfway(x, exponent - kDecimals)) {
        // Eight significant digits hold the value exactly, the last a 5.
        mantissaEnd = std::find(digits, last, 'e') - 1;
        mantissaEnd = IncrementLastDigit(digits, mantissaEnd);
        char* lead = digits + (digits[0] == '-');
        if (mantissaEnd - lead > kDecimals + 2) {  // "10.000000": back to "1.000000"
            lead[1] = '.';
            lead[2] = '0';
            mantissaEnd = lead + kDecimals + 2;
            ++exponent;
        }
    } else {
        last = std::to_chars(digits, end, x, std::chars_format::scientific, kDecimals).ptr;
        exponent = ExponentOf(digits, last);
        mantissaEnd = std::find(digits, last, 'e');
    }
    const size_t mantissaLength = static_cast<size_t>(mantissaEnd - digits);
    std::memcpy(out, digits, mantissaLength);
    char* p = out + mantissaLength;
    *p++ = 'E';
    *p++ = exponent < 0 ? '-' : '+';
    return std::to_chars(p, p + 8, exponent < 0 ? -exponent : exponent).ptr;
}

// Length of the fixed text without its sign, its leading zeros and its trailing zeros.
size_t SignificantLength(const char* first, const char* last) {
    if (*first == '-') ++first;
    while (first != last && *first == '0') ++first;
    while (last != first && last[-1] == '0') --last;
    return static_cast<size_t>(last - first);
}

}  // namespace

size_t FormatG6(double value, char* out) {
    char* const end = out + kG6MaxChars;
    if (std::isnan(value)) {
        std::memcpy(out, "NaN", 3);
        return 3;
    }
    if (std::isinf(value)) {
        if (value > 0) {
            std::memcpy(out, "Inf", 3);
            return 3;
        }
        std::memcpy(out, "-Inf", 4);
        return 4;
    }
    const double magnitude = std::fabs(value);
    if ((magnitude > 0.0 && magnitude <= 1e-6) || magnitude >= 1e7)
        return static_cast<size_t>(WriteExponent(value, out) - out);
    char* last = WriteFixed(value, out, end);
    // Between one millionth and ten million the exponent has one digit, so the
    // exponent form is "d.ddddddE+d": 11 characters without its sign.
    constexpr size_t kExponentLength = 11;
    if (SignificantLength(out, last) <= kExponentLength) return static_cast<size_t>(last - out);
    return static_cast<size_t>(WriteExponent(value, out) - out);
}

std::string FormatG6(double value) {
    char buf[kG6MaxChars];
    return std::string(buf, FormatG6(value, buf));
}

}  // namespace hm::sys
