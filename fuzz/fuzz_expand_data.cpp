// Fuzz target: packed-data expansion. The first byte chooses the width (0 to 3,
// so that the widths without differences are covered too), the rest is the
// payload. Each result is checked against a plain re-computation in 64-bit
// arithmetic reduced modulo 2^32.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "driver/ExpandData.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

int32_t Wrap(int64_t v) {
    const auto low = static_cast<uint32_t>(static_cast<uint64_t>(v));
    return static_cast<int32_t>(low);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const auto width = static_cast<uint8_t>(data[0] % 4);
    const uint8_t* payload = data + 1;
    const size_t length = size - 1;
    const std::vector<int32_t> out =
        hm::driver::ExpandData(width, std::string_view(reinterpret_cast<const char*>(payload), length));

    int64_t base = 0;
    for (size_t i = 0; i < 4; ++i) base = base * 256 + (i < length ? payload[i] : 0);
    const size_t diffBytes = length > 4 ? length - 4 : 0;
    const size_t count = width == 1 ? diffBytes : width == 2 ? diffBytes / 2 : 0;
    Check(out.size() == count + 1);

    int64_t running = Wrap(base);
    Check(out[0] == running);
    for (size_t k = 0; k < count; ++k) {
        int64_t d = 0;
        if (width == 1) {
            d = payload[4 + k] >= 128 ? payload[4 + k] - 256 : payload[4 + k];
        } else {
            const int64_t u = payload[4 + 2 * k] * 256 + payload[4 + 2 * k + 1];
            d = u >= 32768 ? u - 65536 : u;
        }
        running = Wrap(running + d);
        Check(out[k + 1] == running);
    }
    return 0;
}
