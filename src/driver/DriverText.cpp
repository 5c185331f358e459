/*
 * Byte-string helpers for the driver's parsers, each clamping offsets and counts so that the
 * result is always a piece of the given text.
 */
#include "driver/DriverText.h"

namespace hm::driver {

std::string_view SubText(std::string_view text, int64_t offset, int64_t length) {
    if (offset < 0) offset = 0;
    const auto size = static_cast<int64_t>(text.size());
    if (offset >= size) return {};
    const int64_t available = size - offset;
    // A negative length means "the rest": text "abcdef" at offset 4 with length 10 takes the 2
    // bytes available, "ef".
    const int64_t take = (length < 0 || length > available) ? available : length;
    return text.substr(static_cast<size_t>(offset), static_cast<size_t>(take));
}

SplitText SplitAt(std::string_view text, std::string_view separator) {
    const size_t at = text.find(separator);
    if (at == std::string_view::npos) return {text, {}};
    // The second part keeps the separator itself: "a;b" split at ";" gives "a" and ";b".
    return {text.substr(0, at), text.substr(at)};
}

std::string_view AfterFirst(std::string_view text, std::string_view separator) {
    const size_t at = text.find(separator);
    if (at == std::string_view::npos) return {};
    return text.substr(at + separator.size());
}

uint32_t ScanHex32(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    uint64_t value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        unsigned digit = 0;
        if (c >= '0' && c <= '9')
            digit = static_cast<unsigned>(c - '0');
        else if (c >= 'a' && c <= 'f')
            digit = static_cast<unsigned>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            digit = static_cast<unsigned>(c - 'A' + 10);
        else
            break;
        value = value * 16 + digit;
        // Clamping to one past the largest 32-bit value keeps the next multiply by 16 inside 64
        // bits, so "1FFFFFFFF" and longer runs end as 0xFFFFFFFF.
        if (value > UINT32_MAX) value = UINT32_MAX + uint64_t{1};  // keep saturated, never overflow
    }
    return value > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(value);
}

int32_t BigEndianInt32(std::string_view bytes) {
    const auto b = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])); };
    // Bytes 80 00 00 01 give 0x80000001, read back as -2147483647.
    const uint32_t u = (b(0) << 24) | (b(1) << 16) | (b(2) << 8) | b(3);
    return static_cast<int32_t>(u);  // two's complement, defined since C++20
}

}  // namespace hm::driver
