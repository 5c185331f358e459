#include "records/TimeStampText.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace hm::records {

namespace {

constexpr std::string_view kOutSource = "Format Into String in TimeStampOut";
constexpr std::string_view kInSource = "Scan From String in TimeStampIn";

// "%0*d": the sign, then the digits padded with zeros to `width` characters in all.
char* WritePadded(char* out, int64_t value, int width) {
    if (value < 0) {
        *out++ = '-';
        --width;
        value = -value;
    }
    char digits[24];
    char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    for (int pad = width - static_cast<int>(end - digits); pad > 0; --pad) *out++ = '0';
    for (char* p = digits; p != end; ++p) *out++ = *p;
    return out;
}

// The nanoseconds of a 64-bit binary fraction, rounded half up: 0 to 1000000000.
// fraction x 10^9 + 2^63, shifted right by 64 bits, in 64-bit pieces.
uint32_t RoundedNanoseconds(uint64_t fraction) {
    constexpr uint64_t kBillion = 1000000000u;
    const uint64_t high = (fraction >> 32) * kBillion;         // below 2^62
    const uint64_t low = (fraction & 0xFFFFFFFFu) * kBillion;  // below 2^62
    const uint64_t part = (high & 0xFFFFFFFFu) << 32;
    const uint64_t sum = part + low;
    const uint64_t rounded = sum + (uint64_t{1} << 63);
    const uint64_t carries = (sum < part ? 1 : 0) + (rounded < sum ? 1 : 0);
    return static_cast<uint32_t>((high >> 32) + carries);
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// A scanf-like reader of one text.
class Scanner {
  public:
    explicit Scanner(std::string_view text) : text_(text) {}

    // "%d": blanks, an optional sign, digits; the value saturates at the 32-bit limits.
    bool integer(int& value) {
        skipSpace();
        size_t i = pos_;
        bool negative = false;
        if (i < text_.size() && (text_[i] == '+' || text_[i] == '-')) negative = text_[i++] == '-';
        const size_t digits = i;
        int64_t v = 0;
        while (i < text_.size() && text_[i] >= '0' && text_[i] <= '9') {
            v = v * 10 + (text_[i++] - '0');
            if (v > INT32_MAX) v = int64_t{INT32_MAX} + 1;  // keeps going without overflow
        }
        if (i == digits) return false;
        if (negative) v = -v;
        value = static_cast<int>(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v);
        pos_ = i;
        return true;
    }

    // "%f": blanks, then a decimal number ("." as the point, an optional exponent).
    bool real(double& value) {
        skipSpace();
        size_t i = pos_;
        if (i < text_.size() && text_[i] == '+') ++i;
        double v = 0;
        const auto [ptr, ec] = std::from_chars(text_.data() + i, text_.data() + text_.size(), v);
        if (ec != std::errc() || !std::isfinite(v)) return false;
        value = v;
        pos_ = static_cast<size_t>(ptr - text_.data());
        return true;
    }

    bool literal(char c) {
        if (pos_ >= text_.size() || text_[pos_] != c) return false;
        ++pos_;
        return true;
    }

    void skipSpace() {
        while (pos_ < text_.size() && IsSpace(text_[pos_])) ++pos_;
    }

  private:
    std::string_view text_;
    size_t pos_ = 0;
};

}  // namespace

size_t FormatTimeStampText(const sys::TimeStamp& t, char* out) {
    sys::DateTime d;
    if (!sys::ToLocalDateTime(sys::TimeStamp{t.seconds, 0}, d)) return 0;
    const uint32_t nanoseconds = RoundedNanoseconds(t.fraction);
    // A fraction that rounds up to a whole second carries into the seconds only.
    const int64_t second = d.second + (nanoseconds == 1000000000u ? 1 : 0);
    char* p = WritePadded(out, d.year, 4);
    *p++ = '.';
    p = WritePadded(p, d.month, 2);
    *p++ = '.';
    p = WritePadded(p, d.day, 2);
    *p++ = ' ';
    p = WritePadded(p, d.hour, 2);
    *p++ = ':';
    p = WritePadded(p, d.minute, 2);
    *p++ = ':';
    p = WritePadded(p, second, 2);
    *p++ = '.';
    p = WritePadded(p, nanoseconds % 1000000000u, 9);
    return static_cast<size_t>(p - out);
}

TimeStampOutResult TimeStampOut(const sys::TimeStamp& t) {
    TimeStampOutResult result;
    char text[kTimeStampTextMaxChars];
    const size_t length = FormatTimeStampText(t, text);
    if (length == 0) {
        result.error = sys::ErrorRecord{true, 1, std::string(kOutSource)};
        return result;
    }
    result.text.assign(text, length);
    return result;
}

TimeStampInResult TimeStampIn(std::string_view text) {
    TimeStampInResult result;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
    double seconds = 0;
    Scanner scan(text);
    bool scanned =
        scan.integer(year) && scan.literal('.') && scan.integer(month) && scan.literal('.') && scan.integer(day);
    if (scanned) scan.skipSpace();  // the blank of the format matches any run of blanks, or none
    scanned = scanned && scan.integer(hour) && scan.literal(':') && scan.integer(minute) && scan.literal(':') &&
              scan.real(seconds);
    if (!scanned) result.error = sys::ErrorRecord{true, 1, std::string(kInSource)};

    sys::DateTime local;
    local.year = year;
    local.month = month;
    local.day = day;
    local.hour = hour;
    local.minute = minute;
    const double whole = std::floor(seconds);
    local.second = whole >= 0 && whole <= 60 ? static_cast<int>(whole) : -1;  // -1: no such second
    local.fractionalSecond = seconds - whole;
    if (!sys::FromLocalDateTime(local, result.timeStamp)) {
        result.timeStamp = sys::TimeStamp{};
        if (!result.error.status) result.error = sys::ErrorRecord{true, 1, std::string(kInSource) + ": no such date"};
    }
    return result;
}

}  // namespace hm::records
