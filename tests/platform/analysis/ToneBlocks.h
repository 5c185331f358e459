#pragma once
// Blocks of tones for the tone-search tests, and the search and the three-bin
// interpolation it starts from, both in bins of the block.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "platform/analysis/HannPlan.h"
#include "platform/analysis/SpectrumAnalyzer.h"
#include "platform/analysis/ToneEstimate.h"

namespace hm::analysis::test {

inline constexpr double kPi = std::numbers::pi;
inline constexpr double kDt = 0.001;
inline constexpr ToneSearch kWhole{-1.0, 5.0};

// The goal of the search: frequency in bins, amplitude relative.
inline constexpr double kBinGoal = 0.01;
inline constexpr double kAmplitudeGoal = 0.005;

// offset + amplitude * sin(2 pi bin j / n + phase).
inline std::vector<double> Sine(size_t n, double bin, double phase, double offset = 3.0, double amplitude = 1.0) {
    std::vector<double> y(n);
    for (size_t j = 0; j < n; ++j)
        y[j] = offset + amplitude * std::sin(2 * kPi * bin * static_cast<double>(j) / static_cast<double>(n) + phase);
    return y;
}

// A Target F band of 1 % of the sampling rate round `bin`.
inline ToneSearch TargetBand(size_t n, double bin) { return {bin / (static_cast<double>(n) * kDt), 1.0}; }

struct Found {
    double bin;
    double amplitude;
};
inline Found Search(SpectrumAnalyzer& analyzer, const std::vector<double>& y, ToneSearch search = kWhole) {
    const analysis::Tone tone = analyzer.SingleTone(y, kDt, search);
    EXPECT_FALSE(tone.error.status);
    return {tone.frequency * static_cast<double>(y.size()) * kDt, tone.amplitude};
}
// The three-bin interpolation alone in the band of `search`, as the search gives
// it before it is refined.
inline Found Interpolated(const std::vector<double>& y, ToneSearch search = kWhole) {
    const size_t n = y.size();
    const auto plan = HannPlan::Make(n);
    const double mean = plan->transform(y.data()) / static_cast<double>(n);
    std::vector<double> magnitudes(plan->bins());
    detail::PeakMagnitudes(plan->spectrum(), n, magnitudes.data());
    const detail::PeakTone found =
        detail::InterpolatedTone(plan->spectrum(), magnitudes.data(), n, mean, detail::SearchBand(n, kDt, search));
    return {found.tone.bin, found.tone.amplitude};
}

// The largest errors of a set of blocks: frequency in bins, amplitude relative.
struct Errors {
    double bin = 0.0;
    double amplitude = 0.0;
    void add(Found found, double trueBin, double trueAmplitude) {
        bin = std::max(bin, std::fabs(found.bin - trueBin));
        amplitude = std::max(amplitude, std::fabs(found.amplitude - trueAmplitude) / trueAmplitude);
    }
};

// Random numbers from a generator the standard fixes bit for bit (mt19937_64),
// Gaussian by the Box-Muller transform, so that the trials are the same everywhere.
class Noise {
  public:
    explicit Noise(uint64_t seed) : engine_(seed) {}
    // In (0, 1).
    double uniform() { return (static_cast<double>(engine_() >> 11) + 0.5) * 0x1p-53; }
    double gaussian() { return std::sqrt(-2.0 * std::log(uniform())) * std::cos(2.0 * kPi * uniform()); }

  private:
    std::mt19937_64 engine_;
};

}  // namespace hm::analysis::test
