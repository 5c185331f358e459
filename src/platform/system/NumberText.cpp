/*
 * Converts numbers to and from text with std::to_chars and std::from_chars, which ignore the
 * locale. The formatters spell non-finite values themselves and return an empty string when
 * to_chars fails. The Parse functions take only a whole text; the Scan functions read a number off
 * the front and report through `used` how many characters they took, blanks and sign included.
 * ScanDouble first measures the number with NumberLength, so from_chars never sees what the header
 * calls no number.
 */
#include "platform/system/NumberText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace hm::sys {

std::string FormatFixed(double value, int decimals) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Inf" : "-Inf";
    // The largest double has 309 integer digits, so 400 bytes hold its fixed form with up to 89
    // decimals; anything longer makes to_chars fail and the result empty.
    std::array<char, 400> buf{};
    auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::fixed,
                                   decimals < 0 ? 0 : decimals);
    if (ec != std::errc()) return {};
    return std::string(buf.data(), end);
}

std::string FormatScientific(double value, int decimals) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Inf" : "-Inf";
    std::array<char, 64> buf{};
    auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::scientific,
                                   decimals < 0 ? 0 : std::min(decimals, 30));
    if (ec != std::errc()) return {};
    // to_chars writes "2.7900e+00": an upper-case E and no leading zeros in the exponent.
    std::string text(buf.data(), end);
    const size_t e = text.find('e');
    if (e == std::string::npos || e + 2 >= text.size()) return text;
    text[e] = 'E';
    // Trace "2.7900e+00": e is 6, digits is 8, the first 0 is erased and the last kept, giving
    // "2.7900E+0"; "e-05" becomes "E-5".
    size_t digits = e + 2;
    while (digits + 1 < text.size() && text[digits] == '0') text.erase(digits, 1);
    return text;
}

std::string FormatShortest(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Inf" : "-Inf";
    std::array<char, 64> buf{};
    // Without a format, to_chars writes the shortest digits that read back exactly, in fixed or
    // scientific form, whichever is shorter, with a lower-case e.
    auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), value);
    if (ec != std::errc()) return {};
    return std::string(buf.data(), end);
}

std::string FormatInt(int64_t value) { return std::to_string(value); }

std::optional<double> ParseDouble(std::string_view text) {
    // from_chars takes a minus but no plus, so a leading plus is dropped; a lone "+" leaves an
    // empty text, which is refused below.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double v = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || ptr != text.data() + text.size() || text.empty()) return std::nullopt;
    return v;
}

std::optional<int64_t> ParseInt(std::string_view text, int base) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int64_t v = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v, base);
    if (ec != std::errc() || ptr != text.data() + text.size() || text.empty()) return std::nullopt;
    return v;
}

int64_t ScanInt(std::string_view text, size_t* used) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    size_t start = i;
    bool negative = false;
    // A sign is taken before any digit is seen, but `used` stays 0 when none follows, so "-x"
    // reads nothing.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    size_t digits = i;
    int64_t v = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        int d = text[i] - '0';
        // Trace "9223372036854775808": v reaches 922337203685477580 and d is 8, above (INT64_MAX -
        // 8) / 10 = 922337203685477579, so v becomes INT64_MAX; with a minus sign the result is
        // -INT64_MAX.
        v = v > (INT64_MAX - d) / 10 ? INT64_MAX : v * 10 + d;  // saturate instead of overflowing
        ++i;
    }
    if (i == digits) {
        if (used) *used = 0;
        (void)start;
        return 0;
    }
    // `used` counts from the start of text, so "  -12" gives 5.
    if (used) *used = i;
    return negative ? -v : v;
}

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

size_t SkipDigits(std::string_view text, size_t i) {
    while (i < text.size() && IsDigit(text[i])) ++i;
    return i;
}

// The length of the number at `i`: an optional sign, digits with an optional
// fraction (at least one digit in all), and an exponent only when digits follow
// its letter and optional sign. 0 when no number stands there, so the words
// "nan" and "inf" and a second sign never read as numbers.
size_t NumberLength(std::string_view text, size_t i) {
    const size_t start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const size_t integerEnd = SkipDigits(text, i);
    size_t digits = integerEnd - i;
    i = integerEnd;
    if (i < text.size() && text[i] == '.') {
        const size_t fractionEnd = SkipDigits(text, i + 1);
        digits += fractionEnd - (i + 1);
        i = fractionEnd;
    }
    // One digit in the integer part or the fraction is enough: "." and "-" give 0, while ".5" and
    // "5." count.
    if (digits == 0) return 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t e = i + 1;
        if (e < text.size() && (text[e] == '+' || text[e] == '-')) ++e;
        const size_t exponentEnd = SkipDigits(text, e);
        // An exponent without digits is left out: "1.5e" gives 3 and "2e+" gives 1.
        if (exponentEnd > e) i = exponentEnd;
    }
    return i - start;
}

}  // namespace

double ScanDouble(std::string_view text, size_t* used) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    const size_t length = NumberLength(text, i);
    if (length == 0) {
        if (used) *used = 0;
        return 0;
    }
    const size_t end = i + length;
    if (text[i] == '+') ++i;  // from_chars takes no plus sign
    double v = 0;
    auto [ptr, ec] = std::from_chars(text.data() + i, text.data() + end, v);
    if (ec == std::errc::result_out_of_range) {
        // from_chars leaves the value alone when it does not fit: a negative
        // exponent means it was too small (zero), otherwise too large (infinity).
        const bool negative = text[i] == '-';
        const std::string_view number = text.substr(i, end - i);
        const size_t e = number.find_first_of("eE");
        // Trace "-1e-999": negative, and the character after the e is '-', so the result is -0.0;
        // "1e999" gives HUGE_VAL.
        const bool tiny = e != std::string_view::npos && e + 1 < number.size() && number[e + 1] == '-';
        v = tiny ? (negative ? -0.0 : 0.0) : (negative ? -HUGE_VAL : HUGE_VAL);
    }
    if (used) *used = static_cast<size_t>(ptr - text.data());
    return v;
}

double ScanDoubleOrNonFinite(std::string_view text, size_t* used) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    const std::string_view rest = text.substr(i);
    struct Word {
        std::string_view text;
        double value;
    };
    for (const Word& w :
         {Word{"NaN", std::numeric_limits<double>::quiet_NaN()}, Word{"Inf", HUGE_VAL}, Word{"-Inf", -HUGE_VAL}}) {
        // The words match as a case-sensitive prefix: "NaNx" gives NaN with 3 characters used,
        // while "nan" falls through to ScanDouble and reads 0 with none used.
        if (rest.substr(0, w.text.size()) == w.text) {
            if (used) *used = i + w.text.size();
            return w.value;
        }
    }
    return ScanDouble(text, used);
}

}  // namespace hm::sys
