// The alarm tests: the value or array an alarm group selects against its limits,
// strictly and tolerantly, with one beep per alarming call when "Audio" is on.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "measure/Alarm.h"

namespace hm::measure {
namespace {

// The "NaN selected" row expects a NaN in the selected field to raise no alarm.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// One table row: the name printed on failure, the inputs handed to Alarm, and whether an alarm is
// expected.
struct AlarmCase {
    const char* name;
    AlarmInputs in;
    bool alarm;
};

TEST(Alarm, TestsTheSelectedValueAgainstItsLimits) {
    // The limits are inclusive: a value equal to Max or Min does not alarm. With Max 20000, a B of
    // 20000.00000000002 (2e-11 above) is within the tolerance and gives false, while 20000.000001
    // (1e-6 above) gives true. Alarm picks the field: 1 is B, 2 is Bx, 3 is By and 4 is Bz. 0 and
    // 5 select nothing. In "Bx selected", B = 1 is in range but Bx = 7 alarms, so only the
    // selected field counts.
    const AlarmCase cases[] = {
        {"equal to Max", {.Max = 6.0, .Alarm = 1, .Min = 0.0, .B = 6.0}, false},
        {"equal to Min", {.Max = 6.0, .Alarm = 1, .Min = 2.0, .B = 2.0}, false},
        {"above Max", {.Max = 6.0, .Alarm = 1, .Min = 0.0, .B = 6.5}, true},
        {"below Min", {.Max = 6.0, .Alarm = 1, .Min = 2.0, .B = 1.5}, true},
        {"within the tolerance of Max", {.Max = 20000.0, .Alarm = 1, .Min = 0.0, .B = 20000.00000000002}, false},
        {"just above Max", {.Max = 20000.0, .Alarm = 1, .Min = 0.0, .B = 20000.000001}, true},
        {"Bx selected", {.Max = 6.0, .Alarm = 2, .Min = 0.0, .Bz = 9, .By = 9, .Bx = 7, .B = 1}, true},
        {"Bx selected, in range", {.Max = 6.0, .Alarm = 2, .Min = 0.0, .Bz = 9, .By = 9, .Bx = 5, .B = 9}, false},
        {"By selected", {.Max = 6.0, .Alarm = 3, .Min = 0.0, .Bz = 1, .By = -1, .Bx = 1, .B = 1}, true},
        {"Bz selected", {.Max = 6.0, .Alarm = 4, .Min = 0.0, .Bz = 6.1, .By = 1, .Bx = 1, .B = 1}, true},
        {"OFF", {.Max = 6.0, .Alarm = 0, .Min = 0.0, .Bz = 99, .By = 99, .Bx = 99, .B = 99}, false},
        {"selection 5", {.Max = 6.0, .Alarm = 5, .Min = 0.0, .Bz = 99, .By = 99, .Bx = 99, .B = 99}, false},
        {"NaN selected", {.Max = 6.0, .Alarm = 1, .Min = 0.0, .B = kNaN}, false},
        {"defaults", {}, false},
    };
    // Each row is checked twice against the same services: once as given, once with Audio off. The
    // beep count must not grow on the second call, so the result holds without Audio and only the
    // audible call beeps.
    for (const AlarmCase& c : cases) {
        // Fresh services per row, so the beep count starts at 0. A row that alarms must end at
        // exactly 1.
        sys::HeadlessServices services;
        EXPECT_EQ(Alarm(c.in, services), c.alarm) << c.name;
        EXPECT_EQ(services.beeps, c.alarm ? 1 : 0) << c.name;
        AlarmInputs quiet = c.in;
        quiet.Audio = false;
        EXPECT_EQ(Alarm(quiet, services), c.alarm) << c.name << " without Audio";
        EXPECT_EQ(services.beeps, c.alarm ? 1 : 0) << c.name << " without Audio";
    }
}

// The services are shared across three identical alarming calls. Repeats are not suppressed: each
// call beeps, giving 3.
TEST(Alarm, BeepsOncePerAlarmingCall) {
    sys::HeadlessServices services;
    const AlarmInputs in{.Max = 1.0, .Alarm = 1, .Min = 0.0, .B = 5.0};
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Alarm(in, services));
    EXPECT_EQ(services.beeps, 3);
}

struct ArrayCase {
    const char* name;
    uint16_t selection;
    double max, min;
    bool alarm;
};

TEST(Alarm_Array, TestsTheExtremesOfTheSelectedArray) {
    const std::vector<double> b = {3.0, 7.0, 5.0}, bx = {-1.0, 0.5}, by = {2.0, 2.0}, bz = {};
    const ArrayCase cases[] = {
        {"B above Max", 1, 6.0, 0.0, true},
        {"B's largest equal to Max", 1, 7.0, 0.0, false},
        {"B's smallest equal to Min", 1, 7.0, 3.0, false},
        {"B below Min", 1, 7.0, 3.5, true},
        {"Bx below Min", 2, 7.0, 0.0, true},
        {"By within", 3, 2.0, 2.0, false},
        {"empty Bz against a Min above 0", 4, 20000.0, 10.0, true},
        {"empty Bz within the default limits", 4, 20000.0, -20000.0, false},
        {"OFF picks an empty array: Min above 0", 0, 20000.0, 10.0, true},
        {"OFF picks an empty array: default limits", 0, 20000.0, -20000.0, false},
        {"selection 7 as OFF", 7, 20000.0, 10.0, true},
    };
    for (const ArrayCase& c : cases) {
        for (bool audio : {true, false}) {
            sys::HeadlessServices services;
            const AlarmArrayInputs in{.Audio = audio,
                                      .Max = c.max,
                                      .Alarm = c.selection,
                                      .Min = c.min,
                                      .BzArray = bz,
                                      .ByArray = by,
                                      .BxArray = bx,
                                      .BArray = b};
            EXPECT_EQ(Alarm_Array(in, services), c.alarm) << c.name;
            EXPECT_EQ(services.beeps, c.alarm && audio ? 1 : 0) << c.name << " audio " << audio;
        }
    }
}

TEST(Alarm_Array, ExtremesAreFoundTolerantly) {
    // A largest element within the tolerance of "Max" does not pass it.
    sys::HeadlessServices services;
    const std::vector<double> b = {20000.0, 20000.00000000002, 19000.0};
    EXPECT_FALSE(Alarm_Array({.Max = 20000.0, .Alarm = 1, .Min = 0.0, .BArray = b}, services));
    const std::vector<double> up = {19000.0, 20000.000001};
    EXPECT_TRUE(Alarm_Array({.Max = 20000.0, .Alarm = 1, .Min = 0.0, .BArray = up}, services));
}

}  // namespace
}  // namespace hm::measure
