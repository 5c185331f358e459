// The tolerant comparison: values whose mantissas differ by no more than 1e-14
// are neither greater nor smaller; NaN compares false; infinities order as usual.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/system/TolerantCompare.h"

namespace hm::sys {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct CompareCase {
    double x, y;
    bool greater, less;  // x > y, x < y
};

TEST(TolerantCompare, DecidesAsTheRuleSays) {
    const CompareCase cases[] = {
        {20000.0, 20000.0, false, false},
        {20000.00000000002, 20000.0, false, false},  // mantissas 6e-16 apart
        {20000.000001, 20000.0, true, false},
        {19999.999999, 20000.0, false, true},
        {1.0, std::nextafter(1.0, 0.0), false, false},  // neighbouring exponents, one mantissa doubled
        {2.0, 1.0, true, false},                        // neighbouring exponents, far apart
        {4.0, 1.0, true, false},                        // exponents two apart: the plain comparison
        {1e-300, 0.0, true, false},                     // 0 has exponent 0: the plain comparison
        {0.0, 0.75, false, true},                       // same exponent as 0
        {-1.0, 1.0, false, true},
        {-3.0, -3.0000000000000004, false, false},
        {kInf, 1e308, true, false},
        {kInf, kInf, false, false},
        {-kInf, -1e308, false, true},
        {-kInf, -kInf, false, false},
        {kNaN, 1.0, false, false},
        {1.0, kNaN, false, false},
        {kNaN, kNaN, false, false},
        {kNaN, kInf, false, false},
    };
    for (const CompareCase& c : cases) {
        EXPECT_EQ(TolerantGreater(c.x, c.y), c.greater) << c.x << " > " << c.y;
        EXPECT_EQ(TolerantLess(c.x, c.y), c.less) << c.x << " < " << c.y;
    }
}

TEST(TolerantCompare, GreaterOrEqualIsNotLessAndFalseForNaN) {
    EXPECT_TRUE(TolerantGreaterOrEqual(20000.00000000002, 20000.0));
    EXPECT_TRUE(TolerantGreaterOrEqual(20000.0, 20000.00000000002));
    EXPECT_FALSE(TolerantGreaterOrEqual(19999.999999, 20000.0));
    EXPECT_FALSE(TolerantGreaterOrEqual(kNaN, 1.0));
    EXPECT_FALSE(TolerantGreaterOrEqual(1.0, kNaN));
}

// The rule step by step, as written, for finite values.
bool RuleGreater(double x, double y) {
    int ex = 0, ey = 0;
    double mx = std::frexp(x, &ex), my = std::frexp(y, &ey);
    if (std::abs(ex - ey) >= 2) return x > y;
    if (ex == ey + 1) mx *= 2;
    if (ey == ex + 1) my *= 2;
    return mx - my > 1e-14;
}

TEST(TolerantCompare, AgreesWithTheRuleNearTheTolerance) {
    // Pairs around the tolerance, on both sides of powers of two and of zero.
    const double bases[] = {1.0, 0.5, 2.0, 3.0, 20000.0, 16384.0, -1.0, -4096.0, 1e-300, 1e300, 0.75, 0.0};
    for (double base : bases) {
        for (int k = -60; k <= 60; ++k) {
            const double y = base == 0.0 ? k * 1e-15 : base * (1.0 + k * 1e-15);
            for (double x : {base, std::nextafter(base, 1e308), std::nextafter(base, -1e308)}) {
                EXPECT_EQ(TolerantGreater(x, y), RuleGreater(x, y)) << x << " > " << y;
                EXPECT_EQ(TolerantGreater(y, x), RuleGreater(y, x)) << y << " > " << x;
            }
        }
    }
}

}  // namespace
}  // namespace hm::sys
