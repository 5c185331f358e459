// The band a target frequency searches: the search width in percent of the
// sampling rate, centred on the target, so a 1 % band at 1000 Hz reaches 5 Hz
// either side. A stronger tone just outside it must not be found.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "platform/analysis/SpectrumAnalyzer.h"

namespace hm::analysis {
namespace {

TEST(ToneSearchBand, AOnePercentBandReachesHalfAPercentOfTheSamplingRateEitherSide) {
    constexpr size_t n = 2048;
    constexpr double dt = 0.001;  // 1000 Hz sampling: the band of 1 % reaches 5 Hz either side
    constexpr double df = 1.0 / (n * dt);
    constexpr double target = 256 * df;  // 125 Hz, the weak tone's bin
    struct Case {
        const char* name;
        double strongBin;  // a tone three times as strong, centred on its bin
        double expectedBin, expectedAmplitude;
    } cases[] = {
        {"6.8 Hz above the target: outside", 270, 256, 1.0}, {"6.8 Hz below the target: outside", 242, 256, 1.0},
        {"5.9 Hz above the target: outside", 268, 256, 1.0}, {"4.4 Hz above the target: inside", 265, 265, 3.0},
        {"4.4 Hz below the target: inside", 247, 247, 3.0},
    };
    SpectrumAnalyzer analyzer;
    for (const Case& c : cases) {
        std::vector<double> y(n);
        for (size_t k = 0; k < n; ++k) {
            const double t = dt * static_cast<double>(k);
            y[k] = 1.0 * std::sin(2 * std::numbers::pi * target * t + 0.3) +
                   3.0 * std::sin(2 * std::numbers::pi * c.strongBin * df * t + 1.1);
        }
        const Tone tone = analyzer.SingleTone(y, dt, {target, 1.0});
        EXPECT_FALSE(tone.error.status) << c.name;
        EXPECT_NEAR(tone.frequency / df, c.expectedBin, 0.05) << c.name;
        EXPECT_NEAR(tone.amplitude, c.expectedAmplitude, 0.01 * c.expectedAmplitude) << c.name;
    }
}

}  // namespace
}  // namespace hm::analysis
