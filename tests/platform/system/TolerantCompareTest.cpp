#include <gtest/gtest.h>

#include <limits>

#include "platform/system/TolerantCompare.h"

using namespace hm::sys;

TEST(TolerantCompare, ValuesWithinTheMantissaToleranceAreNeitherGreaterNorSmaller) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    struct Case {
        double x, y;
        bool greater, less, greaterOrEqual;
    } cases[] = {
        {20000.0, 20000.0, false, false, true},
        {20000.00000000002, 20000.0, false, false, true},  // mantissas 6e-16 apart
        {20000.000001, 20000.0, true, false, true},
        {19999.999999, 20000.0, false, true, false},
        {1.0, 0.9999999999999999, false, false, true},  // neighbouring exponents aligned
        {0.5, 1.0, false, true, false},
        {4.0, 1.0, true, false, true},  // exponents two apart: the plain comparison
        {0.0, 0.0, false, false, true},
        {1e-300, 0.0, true, false, true},
        {-2000.0, 2000.0, false, true, false},
        {kNaN, 1.0, false, false, false},
        {1.0, kNaN, false, false, false},
        {kInf, 1e308, true, false, true},
        {kInf, kInf, false, false, true},
        {-kInf, -1e308, false, true, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TolerantGreater(c.x, c.y), c.greater) << c.x << " > " << c.y;
        EXPECT_EQ(TolerantLess(c.x, c.y), c.less) << c.x << " < " << c.y;
        EXPECT_EQ(TolerantGreaterOrEqual(c.x, c.y), c.greaterOrEqual) << c.x << " >= " << c.y;
    }
}
