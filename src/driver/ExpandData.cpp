#include "driver/ExpandData.h"

namespace hm::driver {
namespace {

uint32_t Byte(std::string_view bytes, size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])); }

// Fills `out` (resized to the number of samples) with the base and the running
// sums. One loop per width, so that the loop over the differences has no branch.
template <class Sample>
void Expand(uint8_t dataLength, std::string_view input, std::vector<Sample>& out) {
    uint32_t base = 0;
    for (size_t i = 0; i < 4; ++i) base = (base << 8) | (i < input.size() ? Byte(input, i) : 0);

    const std::string_view differences = input.size() > 4 ? input.substr(4) : std::string_view{};
    size_t count = 0;
    if (dataLength == 1)
        count = differences.size();
    else if (dataLength == 2)
        count = differences.size() / 2;  // a last odd byte is ignored

    out.resize(count + 1);
    Sample* samples = out.data();
    // Unsigned arithmetic wraps by definition; the conversion back to int32 is
    // two's complement.
    uint32_t running = base;
    samples[0] = static_cast<Sample>(static_cast<int32_t>(running));
    if (dataLength == 1) {
        for (size_t k = 0; k < count; ++k) {
            running += static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(Byte(differences, k))));
            samples[k + 1] = static_cast<Sample>(static_cast<int32_t>(running));
        }
    } else {
        for (size_t k = 0; k < count; ++k) {
            const auto d = static_cast<int16_t>((Byte(differences, 2 * k) << 8) | Byte(differences, 2 * k + 1));
            running += static_cast<uint32_t>(static_cast<int32_t>(d));
            samples[k + 1] = static_cast<Sample>(static_cast<int32_t>(running));
        }
    }
}

}  // namespace

std::vector<int32_t> ExpandData(uint8_t dataLength, std::string_view input) {
    std::vector<int32_t> output;
    Expand(dataLength, input, output);
    return output;
}

void ExpandDataInto(uint8_t dataLength, std::string_view input, std::vector<double>& out) {
    Expand(dataLength, input, out);
}

}  // namespace hm::driver
