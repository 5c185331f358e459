// Standard deviation, peak-to-peak and extremes on small blocks with known
// results, blocks longer than the routines' lane width, and non-numbers.
#include "platform/analysis/Statistics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace hm::analysis {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct StatCase {
    const char* name;
    std::vector<double> samples;
    double stdDeviation;
    double peakToPeak;
};

// 19 samples: two full rounds of the eight lanes and a tail of three, with the
// largest and the smallest sample in the tail.
std::vector<double> LanesAndTail() {
    std::vector<double> v(19, 2.0);
    v[17] = 9.0;
    v[18] = -5.0;
    return v;
}

std::vector<StatCase> Cases() {
    return {
        {"PeakToPeakOfThree", {1.0, 4.0, 2.0}, std::sqrt(7.0 / 3.0), 3.0},
        {"DivisorNMinusOne", {1.0, 2.0, 3.0}, 1.0, 2.0},
        {"OneSample", {5.0}, kNaN, 0.0},
        {"Empty", {}, kNaN, 0.0},
        {"Constant", std::vector<double>(20, 7.25), 0.0, 0.0},
        // A large common offset costs no accuracy: the deviations are taken from the mean.
        {"LargeOffset", {1e9 + 1.0, 1e9 + 2.0, 1e9 + 3.0}, 1.0, 2.0},
        {"ExtremesInTheTail", LanesAndTail(), std::sqrt(98.0 / 18.0), 14.0},
        // The first sample, which the one-pass sums are taken around, far from the rest.
        {"OutlierFirst", {1e6, 0.0, 0.0, 0.0}, 5e5, 1e6},
        {"NaNSample", {1.0, kNaN, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0}, kNaN, kNaN},
        {"InfiniteSample",
         {1.0, std::numeric_limits<double>::infinity(), 3.0},
         kNaN,
         std::numeric_limits<double>::infinity()},
    };
}

class StatisticsTable : public ::testing::TestWithParam<StatCase> {};

void ExpectSame(double actual, double expected) {
    if (std::isnan(expected))
        EXPECT_TRUE(std::isnan(actual)) << actual;
    else if (std::isinf(expected))
        EXPECT_EQ(actual, expected);
    else
        EXPECT_NEAR(actual, expected, 1e-12 * std::max(1.0, std::fabs(expected)));
}

TEST_P(StatisticsTable, StdDeviationAndPeakToPeak) {
    const StatCase& c = GetParam();
    ExpectSame(StdDeviation(c.samples), c.stdDeviation);
    ExpectSame(PeakToPeak(c.samples), c.peakToPeak);
    // The combined pass gives the same values.
    const Spread spread = SpreadOf(c.samples);
    ExpectSame(spread.stdDeviation, c.stdDeviation);
    ExpectSame(spread.peakToPeak(), c.peakToPeak);
}

INSTANTIATE_TEST_SUITE_P(Blocks, StatisticsTable, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MinMax, EmptyBlockGivesZeros) {
    const Extremes e = MinMax({});
    EXPECT_EQ(e.min, 0.0);
    EXPECT_EQ(e.max, 0.0);
}

TEST(MinMax, FindsTheExtremesAtEveryPosition) {
    // Each position of the block in turn holds the largest or the smallest
    // sample, so that every lane and the tail are checked.
    for (size_t n : {1u, 7u, 8u, 9u, 25u}) {
        for (size_t at = 0; at < n; ++at) {
            std::vector<double> v(n, 1.0);
            v[at] = 3.0;
            EXPECT_EQ(MinMax(v).max, 3.0) << n << " " << at;
            EXPECT_EQ(MinMax(v).min, n == 1 ? 3.0 : 1.0) << n << " " << at;
            v[at] = -2.0;
            EXPECT_EQ(MinMax(v).min, -2.0) << n << " " << at;
            EXPECT_EQ(MinMax(v).max, n == 1 ? -2.0 : 1.0) << n << " " << at;
        }
    }
}

}  // namespace
}  // namespace hm::analysis
