// The Hann magnitude spectrum and the single-tone search against analytic
// signals, at a power-of-two size and at an odd size.
#include "platform/analysis/SpectrumAnalyzer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "platform/analysis/ToneEstimate.h"

namespace hm::analysis {
namespace {

constexpr double kPi = std::numbers::pi;

// A sum of sines a * sin(2 pi f t + phase) plus `dc`, sampled every `dt`.
struct Sine {
    double amplitude;
    double frequency;
    double phase;
};
std::vector<double> Signal(size_t n, double dt, std::initializer_list<Sine> sines, double dc = 0.0) {
    std::vector<double> y(n, dc);
    for (size_t k = 0; k < n; ++k)
        for (const Sine& s : sines) y[k] += s.amplitude * std::sin(2 * kPi * s.frequency * dt * k + s.phase);
    return y;
}

constexpr ToneSearch kWhole{-1.0, 5.0};

class SpectrumSizes : public ::testing::TestWithParam<size_t> {
  protected:
    size_t n() const { return GetParam(); }
    SpectrumAnalyzer analyzer;
};

TEST_P(SpectrumSizes, BinCentredSineShowsItsAmplitude) {
    const double dt = 0.001;
    const double df = 1.0 / (n() * dt);
    const size_t bin = n() / 5;
    const std::vector<double> y = Signal(n(), dt, {{2.5, bin * df, 0.3}});

    std::vector<double> magnitudes;
    SpectrumAxis axis;
    EXPECT_FALSE(analyzer.MagnitudeSpectrum(y, dt, magnitudes, axis).status);
    ASSERT_EQ(magnitudes.size(), n() / 2 + 1);
    EXPECT_EQ(axis.f0, 0.0);
    EXPECT_DOUBLE_EQ(axis.df, df);
    EXPECT_NEAR(magnitudes[bin], 2.5, 2.5e-9);
    // The Hann window spreads a bin-centred tone over its two neighbours at half height.
    EXPECT_NEAR(magnitudes[bin - 1], 1.25, 1e-9);
    EXPECT_NEAR(magnitudes[bin + 1], 1.25, 1e-9);
    EXPECT_NEAR(magnitudes[bin + 3], 0.0, 1e-9);

    const Tone tone = analyzer.SingleTone(y, dt, kWhole);
    EXPECT_FALSE(tone.error.status);
    EXPECT_NEAR(tone.frequency, bin * df, 1e-9 * bin * df);
    EXPECT_NEAR(tone.amplitude, 2.5, 2.5e-9);
}

TEST_P(SpectrumSizes, OffBinSineWithinAHundredthOfItsAmplitude) {
    const double dt = 0.002;
    const double df = 1.0 / (n() * dt);
    // Offsets from a quarter to a half bin on either side of a bin centre.
    for (double bin : {n() / 7.0 + 0.25, n() / 3.0 + 0.5, n() / 4.0 - 0.37, 4.4}) {
        const std::vector<double> y = Signal(n(), dt, {{0.8, bin * df, 1.1}});
        const Tone tone = analyzer.SingleTone(y, dt, kWhole);
        EXPECT_FALSE(tone.error.status);
        EXPECT_NEAR(tone.frequency / df, bin, 0.05) << bin;
        EXPECT_NEAR(tone.amplitude, 0.8, 0.008) << bin;
    }
}

TEST_P(SpectrumSizes, ConstantShowsAtDcWithoutDoubling) {
    const std::vector<double> y(n(), -3.0);
    std::vector<double> magnitudes;
    SpectrumAxis axis;
    analyzer.MagnitudeSpectrum(y, 0.01, magnitudes, axis);
    EXPECT_NEAR(magnitudes[0], 3.0, 1e-12);
    EXPECT_NEAR(magnitudes[2], 0.0, 1e-12);
}

TEST_P(SpectrumSizes, DcDoesNotWinTheSearch) {
    const double dt = 0.01;
    const double df = 1.0 / (n() * dt);
    const double bin = n() / 6.0 + 0.3;
    const std::vector<double> y = Signal(n(), dt, {{0.5, bin * df, 0.0}}, 40.0);
    const Tone tone = analyzer.SingleTone(y, dt, kWhole);
    EXPECT_NEAR(tone.frequency / df, bin, 0.05);
    EXPECT_NEAR(tone.amplitude, 0.5, 0.005);
}

TEST_P(SpectrumSizes, TargetFrequencyPicksTheWeakerTone) {
    const double dt = 0.001;  // 1000 Hz sampling
    const double df = 1.0 / (n() * dt);
    const double weak = std::round(n() / 8.0) * df, strong = std::round(n() / 3.0) * df;
    const std::vector<double> y = Signal(n(), dt, {{1.0, weak, 0.2}, {3.0, strong, 0.9}});

    const Tone whole = analyzer.SingleTone(y, dt, kWhole);
    EXPECT_NEAR(whole.frequency, strong, 0.05 * df);
    EXPECT_NEAR(whole.amplitude, 3.0, 0.03);
    // A 1 % band (10 Hz) around the weak tone, and the narrowest band: three bins.
    for (double width : {1.0, 0.0}) {
        const Tone near = analyzer.SingleTone(y, dt, {weak + 0.4 * df, width});
        EXPECT_NEAR(near.frequency, weak, 0.05 * df) << width;
        EXPECT_NEAR(near.amplitude, 1.0, 0.01) << width;
    }
}

TEST_P(SpectrumSizes, OneTransformGivesTheSameAsTwo) {
    const double dt = 0.004;
    const std::vector<double> y = Signal(n(), dt, {{1.5, 0.31 / dt, 0.4}, {0.2, 0.07 / dt, 0.0}}, 12.0);
    std::vector<double> apart, together;
    SpectrumAxis apartAxis, togetherAxis;
    analyzer.MagnitudeSpectrum(y, dt, apart, apartAxis);
    const Tone alone = analyzer.SingleTone(y, dt, kWhole);
    const Tone both = analyzer.SpectrumAndTone(y, dt, kWhole, together, togetherAxis);
    EXPECT_EQ(together, apart);
    EXPECT_EQ(togetherAxis.df, apartAxis.df);
    EXPECT_EQ(both.frequency, alone.frequency);
    EXPECT_EQ(both.amplitude, alone.amplitude);
    EXPECT_FALSE(both.error.status);
}

INSTANTIATE_TEST_SUITE_P(Sizes, SpectrumSizes, ::testing::Values(size_t{2048}, size_t{25}));

TEST(Spectrum, NyquistBinIsNotDoubled) {
    std::vector<double> y(16);
    for (size_t k = 0; k < y.size(); ++k) y[k] = k % 2 ? -1.5 : 1.5;
    SpectrumAnalyzer analyzer;
    std::vector<double> magnitudes;
    SpectrumAxis axis;
    analyzer.MagnitudeSpectrum(y, 1.0, magnitudes, axis);
    ASSERT_EQ(magnitudes.size(), 9u);
    EXPECT_NEAR(magnitudes[8], 1.5, 1e-12);
}

TEST(Spectrum, EmptyAndTinyBlocks) {
    SpectrumAnalyzer analyzer;
    std::vector<double> magnitudes = {1.0, 2.0};
    SpectrumAxis axis{5.0, 5.0};
    EXPECT_FALSE(analyzer.MagnitudeSpectrum({}, 0.1, magnitudes, axis).status);
    EXPECT_TRUE(magnitudes.empty());
    EXPECT_EQ(axis.df, 0.0);
    EXPECT_EQ(SpectrumBins(0), 0u);

    // The periodic window is 0 at sample 0, so one sample has a spectrum of 0.
    const std::vector<double> one = {2.0};
    analyzer.MagnitudeSpectrum(one, 0.1, magnitudes, axis);
    EXPECT_EQ(magnitudes, (std::vector<double>{0.0}));
    EXPECT_DOUBLE_EQ(axis.df, 10.0);
}

TEST(Spectrum, InvalidPeriodStillGivesMagnitudes) {
    SpectrumAnalyzer analyzer;
    const std::vector<double> y(8, 1.0);
    std::vector<double> magnitudes;
    SpectrumAxis axis;
    EXPECT_FALSE(analyzer.MagnitudeSpectrum(y, 0.0, magnitudes, axis).status);
    EXPECT_EQ(magnitudes.size(), 5u);
    EXPECT_EQ(axis.df, 0.0);
}

TEST(SingleTone, ErrorsGiveZeroFrequencyAndAmplitude) {
    struct ErrorCase {
        size_t n;
        double dt;
        int32_t code;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const ErrorCase cases[] = {
        {0, 0.01, kErrorToneTooFewSamples},  {1, 0.01, kErrorToneTooFewSamples},
        {2, 0.01, kErrorToneTooFewSamples},  {3, 0.0, kErrorToneSamplePeriod},
        {64, -0.01, kErrorToneSamplePeriod}, {64, std::numeric_limits<double>::quiet_NaN(), kErrorToneSamplePeriod},
        {64, inf, kErrorToneSamplePeriod},
    };
    SpectrumAnalyzer analyzer;
    for (const ErrorCase& c : cases) {
        const std::vector<double> y = Signal(c.n, 0.01, {{1.0, 10.0, 0.0}});
        for (const bool withSpectrum : {false, true}) {
            std::vector<double> magnitudes;
            SpectrumAxis axis;
            const Tone tone = withSpectrum ? analyzer.SpectrumAndTone(y, c.dt, kWhole, magnitudes, axis)
                                           : analyzer.SingleTone(y, c.dt, kWhole);
            EXPECT_TRUE(tone.error.status) << c.n << " " << c.dt;
            EXPECT_EQ(tone.error.code, c.code) << c.n << " " << c.dt;
            EXPECT_EQ(tone.frequency, 0.0);
            EXPECT_EQ(tone.amplitude, 0.0);
            // The spectrum does not depend on the tone's inputs.
            if (withSpectrum) {
                EXPECT_EQ(magnitudes.size(), SpectrumBins(c.n));
            }
        }
    }
}

TEST(SingleTone, ThreeSamplesAndBandsOutsideTheSpectrum) {
    SpectrumAnalyzer analyzer;
    const std::vector<double> three = {1.0, -2.0, 0.5};
    const Tone tone = analyzer.SingleTone(three, 0.5, kWhole);
    EXPECT_FALSE(tone.error.status);
    EXPECT_GT(tone.frequency, 0.0);
    EXPECT_LE(tone.frequency, 1.0);  // within the spectrum: 0 .. half the sampling rate

    // A target far above half the sampling rate searches the three top bins, one
    // at 0 Hz the three lowest bins above DC.
    const double dt = 0.001;
    const double df = 1.0 / (256 * dt);
    const std::vector<double> y = Signal(256, dt, {{1.0, 126 * df, 0.0}, {2.0, 3.2 * df, 0.0}, {3.0, 60 * df, 0.0}});
    const Tone top = analyzer.SingleTone(y, dt, {1e12, 1.0});
    EXPECT_NEAR(top.frequency / df, 126.0, 1e-6);
    EXPECT_NEAR(top.amplitude, 1.0, 1e-6);
    EXPECT_NEAR(analyzer.SingleTone(y, dt, {0.0, 0.0}).frequency / df, 3.2, 0.05);
    // No target (negative or NaN): the strongest tone of all.
    EXPECT_NEAR(analyzer.SingleTone(y, dt, {-1.0, 1.0}).frequency / df, 60.0, 0.01);
    EXPECT_NEAR(analyzer.SingleTone(y, dt, {std::numeric_limits<double>::quiet_NaN(), 1.0}).frequency / df, 60.0, 0.01);
}

TEST(SingleTone, FindsThePeakAtEveryBin) {
    // A bin-centred tone at every bin of a 64-sample block: every lane and the
    // tail of the search's sweep hold the peak once.
    SpectrumAnalyzer analyzer;
    const double dt = 0.01, df = 1.0 / (64 * dt);
    for (int bin = 2; bin < 32; ++bin) {
        const Tone tone = analyzer.SingleTone(Signal(64, dt, {{1.0, bin * df, 0.5}}, 3.0), dt, kWhole);
        EXPECT_NEAR(tone.frequency / df, bin, 1e-9) << bin;
        EXPECT_NEAR(tone.amplitude, 1.0, 1e-9) << bin;
    }
}

TEST(StrongestTone, LoneBinWithoutNeighboursStaysOnItsCentre) {
    // A transform that no single tone gives: one bin and nothing beside it. The
    // neighbours' ratio 0 would put the tone a whole bin away, where the window's
    // response is 0 and the amplitude 0 / 0.
    const size_t n = 16;
    std::vector<double> spectrum(2 * (n / 2 + 1), 0.0), magnitudes(n / 2 + 1);
    spectrum[2 * 5] = 3.0;
    detail::PeakMagnitudes(spectrum.data(), n, magnitudes.data());
    const std::vector<double> samples(n, 0.0);  // not read: the peak is far from DC
    std::vector<double> workspace(n);
    const detail::BinTone tone =
        detail::StrongestTone(spectrum.data(), magnitudes.data(), samples, 0.0, {1, n / 2}, workspace);
    EXPECT_EQ(tone.bin, 5.0);
    EXPECT_DOUBLE_EQ(tone.amplitude, 4.0 * 3.0 / n);
}

TEST(SpectrumAnalyzer, KeepsResultsRightAcrossMoreSizesThanItCaches) {
    // Five sizes in turn, twice: the oldest plan is dropped and made again.
    SpectrumAnalyzer analyzer;
    const size_t sizes[] = {25, 2048, 256, 4096, 1000};
    static_assert(std::size(sizes) > SpectrumAnalyzer::kCachedSizes);
    for (int round = 0; round < 2; ++round) {
        for (size_t n : sizes) {
            const double dt = 0.001, df = 1.0 / (n * dt);
            const size_t bin = n / 5;
            const Tone tone = analyzer.SingleTone(Signal(n, dt, {{1.0, bin * df, 0.0}}), dt, kWhole);
            EXPECT_NEAR(tone.frequency, bin * df, 1e-9 * bin * df) << n;
            EXPECT_NEAR(tone.amplitude, 1.0, 1e-9) << n;
        }
    }
    EXPECT_FALSE(analyzer.Prepare(512).status);
    EXPECT_FALSE(analyzer.Prepare(0).status);
}

}  // namespace
}  // namespace hm::analysis
