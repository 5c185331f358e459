// Expansion of packed payloads: base, signed differences, 32-bit wrapping.
#include "driver/ExpandData.h"

#include <gtest/gtest.h>

#include "AnswerBuilders.h"

namespace hm::driver {
namespace {

using testing::Bytes;

// `width` is the byte size of each difference; `expected` holds the base followed by each running
// sum.
struct ExpandCase {
    const char* name;
    uint8_t width;
    std::string input;
    std::vector<int32_t> expected;
};

class ExpandDataTable : public ::testing::TestWithParam<ExpandCase> {};

TEST_P(ExpandDataTable, Expands) {
    const ExpandCase& c = GetParam();
    EXPECT_EQ(ExpandData(c.width, c.input), c.expected);
}

// A 4-byte big-endian base is followed by signed big-endian differences, summed with 32-bit
// wrapping. In Width2, 0x03E8 = 1000, then 0xFFFE = -2 gives 998, then 0x0005 gives 1003. Widths
// other than 1 or 2 yield only the base, an incomplete last difference is dropped, empty input
// gives {0}, and a short base fills the high bytes.
INSTANTIATE_TEST_SUITE_P(
    Payloads, ExpandDataTable,
    ::testing::Values(
        ExpandCase{"Width2", 2, Bytes({0, 0, 3, 0xE8, 0xFF, 0xFE, 0, 5}), {1000, 998, 1003}},
        ExpandCase{"Width1", 1, Bytes({0, 0, 3, 0xE8, 0xFE, 5}), {1000, 998, 1003}},
        ExpandCase{"WrapsAtThe32BitLimit", 1, Bytes({0x7F, 0xFF, 0xFF, 0xFF, 1}), {2147483647, -2147483647 - 1}},
        ExpandCase{"WrapsDownwardsWidth2", 2, Bytes({0x80, 0, 0, 0, 0xFF, 0xFF}), {-2147483647 - 1, 2147483647}},
        ExpandCase{"Byte80IsMinus128", 1, Bytes({0, 0, 0, 0, 0x80}), {0, -128}},
        ExpandCase{"Pair8000IsMinus32768", 2, Bytes({0, 0, 0, 0, 0x80, 0}), {0, -32768}},
        ExpandCase{"OddLastByteDropped", 2, Bytes({0, 0, 3, 0xE8, 0xFF, 0xFE, 0x05}), {1000, 998}},
        ExpandCase{"Width0GivesBase", 0, Bytes({0, 0, 3, 0xE8, 1, 2, 3}), {1000}},
        ExpandCase{"Width3GivesBase", 3, Bytes({0, 0, 3, 0xE8, 1, 2, 3}), {1000}}, ExpandCase{"EmptyInput", 1, "", {0}},
        ExpandCase{"BaseOnly", 2, Bytes({0xFF, 0xFF, 0xFF, 0xFE}), {-2}},
        ExpandCase{"ShortBaseTakesHighBytes", 1, Bytes({0x01, 0x02}), {0x01020000}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hm::driver
