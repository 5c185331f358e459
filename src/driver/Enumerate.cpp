/*
 * Lists the matching VISA resources, sorts their names, scans a serial number out of each at a
 * fixed offset, and picks the resource whose serial number equals the wanted one.
 */
#include "driver/Enumerate.h"

#include <algorithm>
#include <limits>

#include "driver/VisaServices.h"

namespace hm::driver {

namespace {
bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool IsDecimal(char c) { return c >= '0' && c <= '9'; }
bool IsOctal(char c) { return c >= '0' && c <= '7'; }
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

template <class Pred>
size_t Run(const std::string& text, size_t from, Pred pred) {
    size_t end = from;
    while (end < text.size() && pred(text[end])) ++end;
    return end;
}
}  // namespace

std::string ScanField(const std::string& text, const std::string& format, size_t offset) {
    // A format must begin with "%" and name a conversion; an offset at or past the end scans
    // nothing.
    if (offset >= text.size() || format.size() < 2 || format[0] != '%') return {};
    size_t end = offset;
    switch (format[1]) {
        case 'x':
        case 'X': end = Run(text, offset, IsHex); break;
        case 'u': end = Run(text, offset, IsDecimal); break;
        case 'o': end = Run(text, offset, IsOctal); break;
        case 'd': {
            size_t digits = offset;
            if (text[digits] == '+' || text[digits] == '-') ++digits;
            end = Run(text, digits, IsDecimal);
            // A sign with no digits after it consumes nothing, so "-x" gives an empty field.
            if (end == digits) end = offset;
            break;
        }
        case 's': end = Run(text, offset, [](char c) { return !IsBlank(c); }); break;
        default: return {};
    }
    return text.substr(offset, end - offset);
}

EnumerateResult Enumerate(DriverIo& io, const EnumerateInputs& inputs) {
    EnumerateResult out;
    if (inputs.errorIn.status) {
        out.errorOut = inputs.errorIn;
        return out;
    }
    // "?*" between the two patterns matches any serial number, for example
    // "USB0::0x2E8D::0x0A5C::1A2B::INSTR", whose serial starts at byte 22, the default offset.
    VisaFindResourceResult found =
        VisaFindResource(io, sys::ClearErrors(), inputs.prefixPattern + "?*" + inputs.postfixPattern);
    out.errorOut = found.errorOut;
    std::vector<std::string> names = std::move(found.resources);
    std::sort(names.begin(), names.end());  // std::string compares bytes
    // With no resource found, the lists stay empty and the find's error is passed on.
    if (names.empty()) return out;

    for (const std::string& name : names)
        out.serialNumbers.push_back(ScanField(name, inputs.serialNoPattern, inputs.snOffset));
    auto it = std::find(out.serialNumbers.begin(), out.serialNumbers.end(), inputs.serialNumber);
    // A serial number not in the list selects the first sorted name, index 0, the same as a match
    // at the front.
    const size_t index = it == out.serialNumbers.end() ? 0 : static_cast<size_t>(it - out.serialNumbers.begin());
    // The index is 16 bits wide; a list longer than that cannot point past it.
    out.index = static_cast<uint16_t>(std::min<size_t>(index, std::numeric_limits<uint16_t>::max()));
    out.visaResource = names[out.index];
    return out;
}

}  // namespace hm::driver
