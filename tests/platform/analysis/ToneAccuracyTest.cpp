// The single-tone search near DC and half the sampling rate, where a tone's
// mirror image (and its alias) shares the bins around the peak: noise-free tones
// of any offset and phase against the goal, tones beyond that range and noisy
// tones against the three-bin interpolation the search starts from, and the
// search band's limits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "ToneBlocks.h"

namespace hm::analysis {
namespace {

using namespace test;

// The largest errors over eight phases, with an offset and without.
Errors WorstOverPhases(SpectrumAnalyzer& analyzer, size_t n, double bin) {
    Errors worst;
    for (int k = 0; k < 8; ++k)
        for (double offset : {0.0, 3.0}) worst.add(Search(analyzer, Sine(n, bin, kPi * k / 4 + 0.1, offset)), bin, 1.0);
    return worst;
}

TEST(ToneAccuracy, RowsOfTheReadmesTableComeOutExact) {
    // The table gives the search as exact: below 1e-6 bin and 1e-6 %. The
    // three-bin interpolation missed these by up to 0.67 bin and 25 %; a fit
    // that stops short of settling, or lacks the offset where its bins reach
    // bin 1, misses them by about 1e-3 bin.
    for (size_t n : {size_t{25}, size_t{256}, size_t{2048}}) {
        SpectrumAnalyzer analyzer;
        const double half = static_cast<double>(n) / 2.0;
        for (double bin : {1.0, 1.25, 1.5, 2.0, 2.6, 3.3, half - 1.5, half - 1.0}) {
            const Errors e = WorstOverPhases(analyzer, n, bin);
            EXPECT_LT(e.bin, 1e-6) << "n " << n << ", bin " << bin;
            EXPECT_LT(e.amplitude, 1e-8) << "n " << n << ", bin " << bin;
        }
    }
}

TEST(ToneAccuracy, EveryToneFromOneBinAboveDcToOneBinBelowHalfTheSamplingRate) {
    // The five bins at either end in twentieths of a bin, the middle in coarser
    // steps; even and odd sizes from the smallest block to the largest.
    for (size_t n : {size_t{16}, size_t{17}, size_t{25}, size_t{64}, size_t{1001}, size_t{4096}}) {
        SpectrumAnalyzer analyzer;
        const double half = static_cast<double>(n) / 2.0;
        std::vector<double> bins;
        for (double b = 1.0; b < std::min(6.0, half - 1.0); b += 0.05) bins.push_back(b);
        for (double b = std::max(6.0, half - 6.0); b <= half - 1.0 + 1e-9; b += 0.05) bins.push_back(b);
        for (double b = 6.0 + 0.37; b < half - 6.0; b += std::max(0.37, (half - 12.0) / 7.0)) bins.push_back(b);
        for (double bin : bins) {
            const Errors e = WorstOverPhases(analyzer, n, bin);
            EXPECT_LE(e.bin, kBinGoal) << "n " << n << ", bin " << bin;
            EXPECT_LE(e.amplitude, kAmplitudeGoal) << "n " << n << ", bin " << bin;
        }
    }
}

TEST(ToneAccuracy, NearerThanABinToDcOrHalfTheSamplingRateNoWorseThanTheInterpolation) {
    // There a tone and its image overlap; what the search gives may stay rough,
    // but never rougher than the interpolation alone.
    for (size_t n : {size_t{16}, size_t{25}, size_t{256}}) {
        SpectrumAnalyzer analyzer;
        const double half = static_cast<double>(n) / 2.0;
        std::vector<double> bins;
        for (double b = 0.3; b < 1.0; b += 0.05) bins.push_back(b);
        for (double b = half - 0.95; b <= half + 1e-9; b += 0.05) bins.push_back(b);
        for (double bin : bins) {
            for (int k = 0; k < 6; ++k) {
                const std::vector<double> y = Sine(n, bin, kPi * k / 3 + 0.2);
                const Found now = Search(analyzer, y), before = Interpolated(y);
                EXPECT_LE(std::fabs(now.bin - bin), std::fabs(before.bin - bin) + 1e-9) << n << " " << bin << " " << k;
                EXPECT_LE(std::fabs(now.amplitude - 1.0), std::fabs(before.amplitude - 1.0) + 1e-9)
                    << n << " " << bin << " " << k;
            }
        }
    }
}

TEST(ToneNoise, RmsErrorsNoWorseThanTheInterpolation) {
    // The same noisy blocks through both: white noise of sigma 0.3 on a tone of
    // amplitude 1 (about 17 dB over the noise in the peak's bin at 25 samples,
    // 27 dB at 256), random phases, an offset of 3. Mid-band the search is the
    // interpolation itself.
    struct Case {
        size_t n;
        double bin;
    };
    const Case cases[] = {{25, 1.0},  {25, 1.25}, {25, 1.5},  {25, 2.0},    {25, 3.3},
                          {25, 11.0}, {25, 11.5}, {25, 7.3},  {256, 1.0},   {256, 1.25},
                          {256, 1.5}, {256, 2.0}, {256, 3.3}, {256, 126.5}, {256, 127.0}};
    constexpr int kTrials = 300;
    constexpr double kSigma = 0.3;
    Noise noise(20);
    SpectrumAnalyzer analyzer;
    for (const Case& c : cases) {
        double now[2] = {0, 0}, before[2] = {0, 0};
        for (int t = 0; t < kTrials; ++t) {
            std::vector<double> y = Sine(c.n, c.bin, 2 * kPi * noise.uniform());
            for (double& v : y) v += kSigma * noise.gaussian();
            const Found a = Search(analyzer, y), b = Interpolated(y);
            now[0] += (a.bin - c.bin) * (a.bin - c.bin);
            now[1] += (a.amplitude - 1) * (a.amplitude - 1);
            before[0] += (b.bin - c.bin) * (b.bin - c.bin);
            before[1] += (b.amplitude - 1) * (b.amplitude - 1);
        }
        // (Hz back to bins rounds the last digit.)
        EXPECT_LE(now[0], before[0] * (1 + 1e-12)) << "frequency, n " << c.n << ", bin " << c.bin;
        EXPECT_LE(now[1], before[1] * (1 + 1e-12)) << "amplitude, n " << c.n << ", bin " << c.bin;
    }
}

TEST(ToneSearchBand, TheToneStaysWithinHalfABinOfTheBand) {
    // A target band of three bins beside a stronger tone just outside it, with a
    // weak tone inside: the peak is the band's edge bin, and the fit, drawn
    // towards the strong tone, must not follow it out of the band.
    struct Case {
        double strong;  // bins
        double strongAmplitude;
        double target;  // the band is the three bins around it
    };
    const size_t n = 256;
    const Case cases[] = {{2.2, 0.25, 4.0},    {2.0, 0.15, 4.0}, {1.2, 5.0, 4.0},      {1.7, 5.0, 4.0},
                          {2.4, 5.0, 5.0},     {6.6, 5.0, 4.0},  {126.0, 0.25, 124.0}, {124.4, 5.0, 121.0},
                          {126.8, 5.0, 124.0}, {60.3, 5.0, 57.0}};
    SpectrumAnalyzer analyzer;
    for (const Case& c : cases) {
        for (double phase : {0.4, 1.5, 2.6}) {
            std::vector<double> y = Sine(n, c.strong, phase, 2.0, c.strongAmplitude);
            const std::vector<double> weak = Sine(n, c.target + 0.3, 1.3, 0.0, 0.05);
            for (size_t j = 0; j < n; ++j) y[j] += weak[j];
            const Found f = Search(analyzer, y, {c.target / (n * kDt), 0.0});
            EXPECT_GE(f.bin, c.target - 1.5) << c.strong << " " << c.target << " " << phase;
            EXPECT_LE(f.bin, c.target + 1.5) << c.strong << " " << c.target << " " << phase;
        }
    }
}

}  // namespace
}  // namespace hm::analysis
