#pragma once
// Expansion of one packed block's payload: a big-endian 32-bit base followed by
// 8- or 16-bit signed differences between consecutive samples.
#include <cstdint>
#include <string_view>
#include <vector>

namespace hm::driver {

// "Data length" is the width of one difference in bytes (1 or 2; any other
// width gives no differences); "Input" is the payload. The result is the base
// followed by the running sums, wrapping in 32-bit two's complement. A payload
// shorter than 4 bytes gives its bytes as the base's high-order bytes.
std::vector<int32_t> ExpandData(uint8_t dataLength, std::string_view input);

// The same samples as doubles into `out`, whose capacity is reused.
void ExpandDataInto(uint8_t dataLength, std::string_view input, std::vector<double>& out);

}  // namespace hm::driver
