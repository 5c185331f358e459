#include "driver/ExpandData.h"

namespace hm::driver {
namespace {

uint32_t Byte(std::string_view bytes, size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])); }

}  // namespace

std::vector<int32_t> ExpandData(uint8_t dataLength, std::string_view input) {
    uint32_t base = 0;
    for (size_t i = 0; i < 4; ++i) base = (base << 8) | (i < input.size() ? Byte(input, i) : 0);

    const std::string_view differences = input.size() > 4 ? input.substr(4) : std::string_view{};
    size_t count = 0;
    if (dataLength == 1)
        count = differences.size();
    else if (dataLength == 2)
        count = differences.size() / 2;  // a last odd byte is ignored

    std::vector<int32_t> output;
    output.reserve(count + 1);
    // Unsigned arithmetic wraps by definition; the conversion back to int32 is
    // two's complement.
    uint32_t running = base;
    output.push_back(static_cast<int32_t>(running));
    for (size_t k = 0; k < count; ++k) {
        int32_t d = 0;
        if (dataLength == 1) {
            d = static_cast<int8_t>(Byte(differences, k));
        } else {
            d = static_cast<int16_t>((Byte(differences, 2 * k) << 8) | Byte(differences, 2 * k + 1));
        }
        running += static_cast<uint32_t>(d);
        output.push_back(static_cast<int32_t>(running));
    }
    return output;
}

}  // namespace hm::driver
