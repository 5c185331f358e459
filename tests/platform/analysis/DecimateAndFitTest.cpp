// Decimation without averaging and the least-squares slope.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/analysis/Decimate.h"
#include "platform/analysis/LinearFit.h"

namespace hm::analysis {
namespace {

struct DecimateCase {
    size_t factor;
    std::vector<double> expected;
};

TEST(Decimate, KeepsEveryFactorthSampleWhileAWholeGroupRemains) {
    const std::vector<double> block = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    const DecimateCase cases[] = {
        {1, block},  {3, {0, 3, 6}},            // floor(10 / 3) points; sample 9 starts no whole group
        {4, {0, 4}}, {10, {0}},      {11, {}},  // a factor larger than the block
        {0, {}},                                // no factor: no points
    };
    std::vector<double> out = {42.0, 43.0};  // replaced, not appended to
    for (const DecimateCase& c : cases) {
        Decimate(block, c.factor, out);
        EXPECT_EQ(out, c.expected) << "factor " << c.factor;
        EXPECT_EQ(DecimatedLength(block.size(), c.factor), c.expected.size());
    }
    Decimate({}, 3, out);
    EXPECT_TRUE(out.empty());
}

TEST(LinearFitSlope, EvenlySpacedRamp) {
    std::vector<double> x, y;
    for (int i = 0; i < 5; ++i) {
        x.push_back(i);
        y.push_back(7.5 - 0.25 * i);
    }
    EXPECT_NEAR(LinearFitSlope(x, y), -0.25, 1e-15);
}

TEST(LinearFitSlope, SmallStepsOnALargeOffset) {
    // Replayed time stamps: seconds since 1904 (about 3.8e9) with a 0.5 ms step
    // and a little jitter that averages out.
    std::vector<double> x, y;
    const double jitter[] = {1e-6, -1e-6, 0.0};
    for (int i = 0; i < 300; ++i) {
        x.push_back(i);
        y.push_back(3.8e9 + 0.0005 * i + jitter[i % 3]);
    }
    EXPECT_NEAR(LinearFitSlope(x, y), 0.0005, 1e-9);
}

TEST(LinearFitSlope, NoSlopeWithoutTwoDistinctX) {
    EXPECT_TRUE(std::isnan(LinearFitSlope({}, {})));
    EXPECT_TRUE(std::isnan(LinearFitSlope(std::vector<double>{1.0}, std::vector<double>{2.0})));
    EXPECT_TRUE(std::isnan(LinearFitSlope(std::vector<double>{3.0, 3.0}, std::vector<double>{1.0, 2.0})));
    // Pairs up to the shorter length only.
    EXPECT_DOUBLE_EQ(LinearFitSlope(std::vector<double>{0, 1, 2}, std::vector<double>{0, 2}), 2.0);
}

}  // namespace
}  // namespace hm::analysis
