/*
 * Tests the small system helpers: saturating rounding to integer types, TimeStamp arithmetic and
 * local date conversion, the wrapping virtual millisecond tick, and the merging of ErrorRecords.
 * It also tests the number text functions, which format and scan the same whatever the C locale
 * says. The date test sets TZ to UTC, so local and universal time agree. The locale tests switch
 * to de_DE.UTF-8 and back to "C" afterwards.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/system/Clock.h"
#include "platform/system/ErrorRecord.h"
#include "platform/system/NumberText.h"
#include "platform/system/Rounding.h"
#include "platform/system/TimeStamp.h"

using namespace hm::sys;

TEST(Rounding, HalfToEvenThenSaturate) {
    struct Case {
        double in;
        int64_t asInt16, asUint8, asInt32;
    } cases[] = {
        {0.5, 0, 0, 0},
        {1.5, 2, 2, 2},
        {2.5, 2, 2, 2},
        {-0.5, 0, 0, 0},
        {-1.5, -2, 0, -2},
        {-2.5, -2, 0, -2},
        {255.5, 256, 255, 256},
        {1e12, 32767, 255, INT32_MAX},
        {-1e12, -32768, 0, INT32_MIN},
    };
    // ToInteger rounds half to even before clamping: 2.5 gives 2, while 255.5 gives 256, which
    // clamps to 255 for uint8_t. Negative values clamp to 0 for unsigned types.
    for (const auto& c : cases) {
        EXPECT_EQ(ToInteger<int16_t>(c.in), c.asInt16) << c.in;
        EXPECT_EQ(ToInteger<uint8_t>(c.in), c.asUint8) << c.in;
        EXPECT_EQ(ToInteger<int32_t>(c.in), c.asInt32) << c.in;
    }
    // NaN saturates to the type's maximum, like HUGE_VAL, while -HUGE_VAL gives 0 for an unsigned
    // type.
    EXPECT_EQ(ToInteger<uint16_t>(std::nan("")), UINT16_MAX);
    EXPECT_EQ(ToInteger<int32_t>(std::nan("")), INT32_MAX);
    EXPECT_EQ(ToInteger<int64_t>(1e300), INT64_MAX);
    EXPECT_EQ(ToInteger<uint32_t>(HUGE_VAL), UINT32_MAX);
    EXPECT_EQ(ToInteger<uint32_t>(-HUGE_VAL), 0u);
}

TEST(TimeStamp, AddAndDifferenceAcrossTheFractionCarry) {
    TimeStamp t{100, 0};
    // 0.75 and then 0.5 make 1.25 s, so the whole seconds go from 100 to 101.
    TimeStamp a = AddSeconds(t, 0.75);
    TimeStamp b = AddSeconds(a, 0.5);  // carries into the whole seconds
    EXPECT_EQ(b.seconds, 101);
    EXPECT_NEAR(DiffSeconds(b, t), 1.25, 1e-12);
    EXPECT_NEAR(DiffSeconds(t, b), -1.25, 1e-12);
    // A negative addition borrows: 100 - 0.25 gives whole seconds of 99, yet the difference is
    // still -0.25.
    TimeStamp c = AddSeconds(t, -0.25);
    EXPECT_EQ(c.seconds, 99);
    EXPECT_NEAR(DiffSeconds(c, t), -0.25, 1e-12);
    // FromUnix(0) lands on kUnixEpochOffset, the TimeStamp seconds of the Unix epoch.
    EXPECT_EQ(FromUnix(0).seconds, kUnixEpochOffset);
}

TEST(TimeStamp, LocalDateTimeRoundTripAndInvalidDates) {
    // tzset makes the TZ change take effect, so the expected fields do not depend on the machine's
    // zone.
    setenv("TZ", "UTC", 1);
    tzset();
    TimeStamp t;
    // 2024 is a leap year, so 29 February is accepted and the 0.5 s fraction survives the round
    // trip.
    ASSERT_TRUE(FromLocalDateTime({2024, 2, 29, 13, 45, 10, 0.5}, t));
    DateTime d = ToLocalDateTime(t);
    EXPECT_EQ(d.year, 2024);
    EXPECT_EQ(d.month, 2);
    EXPECT_EQ(d.day, 29);
    EXPECT_EQ(d.hour, 13);
    EXPECT_EQ(d.minute, 45);
    EXPECT_EQ(d.second, 10);
    EXPECT_NEAR(d.fractionalSecond, 0.5, 1e-12);
    // 2023 has no 29 February, and months 13 and 0 lie outside 1 to 12, so each conversion returns
    // false.
    EXPECT_FALSE(FromLocalDateTime({2023, 2, 29, 0, 0, 0, 0}, t));
    EXPECT_FALSE(FromLocalDateTime({2023, 13, 1, 0, 0, 0, 0}, t));
    EXPECT_FALSE(FromLocalDateTime({2023, 0, 1, 0, 0, 0, 0}, t));
}

TEST(Clock, VirtualTickCountWraps) {
    // Starting 5 below UINT32_MAX, an advance of 10 wraps to 4, and TicksSince still measures 10
    // across the wrap.
    VirtualClock clock(UINT32_MAX - 5);
    uint32_t start = clock.tickMs();
    clock.advance(10);
    EXPECT_EQ(clock.tickMs(), 4u);
    EXPECT_EQ(TicksSince(clock.tickMs(), start), 10u);
}

TEST(ErrorRecord, FirstErrorWins) {
    ErrorRecord a{true, -1, "first"}, b{true, -2, "second"};
    // MergeErrors keeps the first record when its status is set; a first record without status,
    // even one carrying a code, yields to the second.
    EXPECT_EQ(MergeErrors(a, b), a);
    EXPECT_EQ(MergeErrors(ClearErrors(), b), b);
    EXPECT_EQ(MergeErrors(ErrorRecord{false, 5, "warning"}, ClearErrors()), ClearErrors());
    // Code 0 becomes a cleared record; any other code becomes status true with that code and the
    // given text.
    EXPECT_EQ(ErrorClusterFromErrorCode(0, "x"), ClearErrors());
    EXPECT_EQ(ErrorClusterFromErrorCode(-113, "Undefined header"), (ErrorRecord{true, -113, "Undefined header"}));
}

TEST(NumberText, IgnoresTheLocale) {
    // A comma-decimal locale must not change any number text.
    const char* set = std::setlocale(LC_ALL, "de_DE.UTF-8");
    EXPECT_EQ(FormatFixed(0.04, 9), "0.040000000");
    EXPECT_EQ(FormatFixed(-2.5, 1), "-2.5");
    EXPECT_EQ(FormatScientific(2.79, 4), "2.7900E+0");
    // The exponent form writes 'E', a sign and no leading zeros: 0.000435 with 4 decimals gives
    // "4.3500E-4".
    EXPECT_EQ(FormatScientific(0.000435, 4), "4.3500E-4");
    EXPECT_EQ(FormatScientific(-8192.0, 4), "-8.1920E+3");
    EXPECT_EQ(FormatScientific(1e-300, 1), "1.0E-300");
    EXPECT_EQ(FormatScientific(0.0, 4), "0.0000E+0");
    EXPECT_EQ(ParseDouble(FormatScientific(2300.0, 4)), 2300.0);
    EXPECT_EQ(ParseDouble("1.25"), 1.25);
    // A comma decimal is refused even while the comma locale is in force.
    EXPECT_FALSE(ParseDouble("1,25").has_value());
    size_t used = 0;
    // ScanInt skips the leading spaces and stops at the comma, so "  -42" counts 5 characters
    // used. "abc" gives 0 with nothing used, and an overflowing number saturates at INT64_MAX.
    EXPECT_EQ(ScanInt("  -42,\"x\"", &used), -42);
    EXPECT_EQ(used, 5u);
    EXPECT_EQ(ScanInt("abc", &used), 0);
    EXPECT_EQ(used, 0u);
    EXPECT_EQ(ScanInt("99999999999999999999999", &used), INT64_MAX);
    // Numbers beyond the double's range: too small is zero, too large infinite.
    EXPECT_EQ(ScanDouble("1e-400", &used), 0.0);
    // The underflow still consumes all 6 characters, and a negative one keeps its sign as -0.0.
    EXPECT_EQ(used, 6u);
    EXPECT_EQ(ScanDouble("-1e-400"), 0.0);
    EXPECT_TRUE(std::signbit(ScanDouble("-1e-400")));
    EXPECT_EQ(ScanDouble("1e400"), HUGE_VAL);
    EXPECT_EQ(ScanDouble("-1e400"), -HUGE_VAL);
    if (set) std::setlocale(LC_ALL, "C");
}

// A number is an optional sign, digits with an optional fraction and an optional
// exponent; anything else scans as no number (0, nothing used).
TEST(NumberText, ScanDoubleTakesOnlySignDigitsFractionAndExponent) {
    struct Case {
        std::string_view text;
        double value;
        size_t used;
    } cases[] = {
        {"+1.5", 1.5, 4},    {"  -2.25e+2;", -225, 10},
        {"7", 7, 1},         {"1.", 1, 2},
        {".5x", 0.5, 2},     {"3e", 3, 1},
        {"3e+", 3, 1},       {"4E-1 T", 0.4, 4},
        {"0x1p3", 0, 1},     {"nan", 0, 0},
        {"NaN", 0, 0},       {"inf", 0, 0},
        {"-inf", 0, 0},      {"infinity", 0, 0},
        {"+INFINITY", 0, 0}, {"+-5", 0, 0},
        {"-+5", 0, 0},       {"++5", 0, 0},
        {"+", 0, 0},         {".", 0, 0},
        {"-.e1", 0, 0},      {"", 0, 0},
        {"e5", 0, 0},
    };
    for (const Case& c : cases) {
        // used starts at 99, so a scan that leaves it untouched fails the check.
        size_t used = 99;
        const double v = ScanDouble(c.text, &used);
        // "3e" and "3e+" use only the "3" because an exponent needs digits, "0x1p3" reads just the
        // "0", and "  -2.25e+2;" counts the leading spaces in its 10. Words for NaN or infinity
        // and doubled signs scan as no number.
        EXPECT_EQ(v, c.value) << c.text;
        EXPECT_EQ(used, c.used) << c.text;
    }
}

// Our own files keep what our formatters write for values that are not finite.
TEST(NumberText, ScanDoubleOrNonFiniteReadsBackOurOwnWords) {
    size_t used = 0;
    // Only the exact spellings "NaN", "Inf" and "-Inf" are read, and a leading space counts as
    // used, so " Inf" uses 4.
    EXPECT_TRUE(std::isnan(ScanDoubleOrNonFinite("NaN\t", &used)));
    EXPECT_EQ(used, 3u);
    EXPECT_EQ(ScanDoubleOrNonFinite(" Inf", &used), HUGE_VAL);
    EXPECT_EQ(used, 4u);
    EXPECT_EQ(ScanDoubleOrNonFinite("-Inf", &used), -HUGE_VAL);
    EXPECT_EQ(used, 4u);
    EXPECT_EQ(ScanDoubleOrNonFinite("+1.5E+1", &used), 15.0);
    EXPECT_EQ(used, 7u);
    // Lower case, "+Inf" and "infinity" fall back to no number, as in ScanDouble: 0 with nothing
    // used.
    for (std::string_view other : {"nan", "inf", "+Inf", "infinity", "+-5"}) {
        EXPECT_EQ(ScanDoubleOrNonFinite(other, &used), 0.0) << other;
        EXPECT_EQ(used, 0u) << other;
    }
}
