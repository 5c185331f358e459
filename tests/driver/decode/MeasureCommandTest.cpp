// The measurement query's command text.
#include "driver/MeasureCommand.h"

#include <gtest/gtest.h>

namespace hm::driver {
namespace {

// `function` is a raw number cast to `MeasureFunction`, so a value outside 0–2 can be tried.
struct CommandCase {
    const char* name;
    uint16_t function;
    Select select;
    bool sleep;
    uint16_t size;
    uint8_t digits;
    std::string expected;
};

class MeasureCommandTable : public ::testing::TestWithParam<CommandCase> {};

TEST_P(MeasureCommandTable, Builds) {
    const CommandCase& c = GetParam();
    MeasureRequest request;
    request.function = static_cast<MeasureFunction>(c.function);
    request.select = c.select;
    request.sleep = c.sleep;
    request.size = c.size;
    request.digits = c.digits;
    EXPECT_EQ(MeasureCommand(request), c.expected);
}

// The cases show the rules. Function 0 is MEAS, 1 is READ, 2 is FETC, and 7 falls back to MEAS.
// The first selected axis uses that function, with "size,,digits" for MEAS/READ and "size,digits"
// for FETC; later axes always FETC. Temperature, time and sleep are appended after a `;`, so with
// no axis the text starts with `;`, and an empty request gives "".
INSTANTIATE_TEST_SUITE_P(
    Commands, MeasureCommandTable,
    ::testing::Values(
        CommandCase{"FetchAll",
                    2,
                    {true, true, true, true, true},
                    false,
                    100,
                    5,
                    ":FETC:ARR:X? 100,5;:FETC:ARR:Y? 100,5;:FETC:ARR:Z? 100,5;:FETC:TEMP?;:FETC:TIM?"},
        CommandCase{"MeasureXYZ",
                    0,
                    {true, true, true, false, false},
                    false,
                    100,
                    5,
                    ":MEAS:ARR:X? 100,,5;:FETC:ARR:Y? 100,5;:FETC:ARR:Z? 100,5"},
        CommandCase{"ReadYZTimeSleep",
                    1,
                    {false, true, true, false, true},
                    true,
                    100,
                    5,
                    ":READ:ARR:Y? 100,,5;:FETC:ARR:Z? 100,5;:FETC:TIM?;:SYST:SLEE"},
        CommandCase{"FetchXTime", 2, {true, false, false, false, true}, false, 1, 5, ":FETC:ARR:X? 1,5;:FETC:TIM?"},
        CommandCase{"OutOfRangeFunctionMeasures",
                    7,
                    {true, false, false, false, false},
                    false,
                    2048,
                    1,
                    ":MEAS:ARR:X? 2048,,1"},
        CommandCase{"OnlyZFetched", 2, {false, false, true, false, false}, false, 10, 3, ":FETC:ARR:Z? 10,3"},
        CommandCase{"TemperatureOnly", 2, {false, false, false, true, false}, false, 10, 3, ";:FETC:TEMP?"},
        CommandCase{"Nothing", 0, {}, false, 1, 5, ""}, CommandCase{"SleepOnly", 0, {}, true, 1, 5, ";:SYST:SLEE"}),
    [](const auto& info) { return std::string(info.param.name); });

// A default request measures only Y, with size 1 and 5 digits.
TEST(MeasureRequest, DefaultsAskForOneYSample) { EXPECT_EQ(MeasureCommand(MeasureRequest{}), ":MEAS:ARR:Y? 1,,5"); }

}  // namespace
}  // namespace hm::driver
