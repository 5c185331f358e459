// After the first block of a size, the per-block routines allocate nothing:
// plans, windows and buffers are made once and the caller's vectors keep their
// capacity. (FFTW allocates with malloc, only while it makes a plan.)
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "support/AllocationWatch.h"
#include "platform/analysis/Decimate.h"
#include "platform/analysis/Rotation.h"
#include "platform/analysis/SpectrumAnalyzer.h"
#include "platform/analysis/Statistics.h"

namespace hm::analysis {
namespace {

TEST(PerBlockPath, AllocatesNothingAfterTheFirstBlockOfASize) {
    SpectrumAnalyzer analyzer;
    std::vector<double> x(2048), y(2048), z(2048), bx(2048), by(2048), bz(2048), b(2048), edges(2048);
    std::vector<double> magnitudes, decimated;
    SpectrumAxis axis;
    const auto block = [&](size_t n, int seed) {
        const double bin = 2.0 * std::numbers::pi / static_cast<double>(n);
        for (size_t k = 0; k < n; ++k) {
            x[k] = std::sin(0.1 * k + seed);
            y[k] = 0.5 * k;
            z[k] = -1.0;
            // Tones 1.3 bins from DC and from half the sampling rate: the search
            // refines them by its fits to the spectrum and to the samples.
            edges[k] = std::sin(1.3 * bin * k + seed) + 0.5 * std::sin((n / 2.0 - 1.3) * bin * k);
        }
        const std::span<const double> sx(x.data(), n), sy(y.data(), n), sz(z.data(), n);
        const std::span<double> ox(bx.data(), n), oy(by.data(), n), oz(bz.data(), n), ob(b.data(), n);
        RotateBlock(IdentityMatrix3(), sx, sy, sz, ox, oy, oz);
        Magnitude3(ox, oy, oz, ob);
        double sum = StdDeviation(ob) + PeakToPeak(ob) + MinMax(ox).max;
        const Tone tone = analyzer.SpectrumAndTone(ob, 0.001, {-1.0, 5.0}, magnitudes, axis);
        const Tone target = analyzer.SingleTone(ox, 0.001, {100.0, 1.0});
        const std::span<const double> edge(edges.data(), n);
        const Tone low = analyzer.SingleTone(edge, 0.001, {-1.0, 5.0});
        const Tone high = analyzer.SingleTone(edge, 0.001, {(n / 2.0 - 1.3) / (n * 0.001), 1.0});
        analyzer.MagnitudeSpectrum(oy, 0.001, magnitudes, axis);
        Decimate(ob, 3, decimated);
        return sum + tone.amplitude + target.frequency + low.frequency + high.frequency;
    };
    for (size_t n : {size_t{2048}, size_t{25}}) {
        block(n, 0);  // the first block of the size makes the plan
        test::ResetAllocationWatch();
        for (int seed = 1; seed < 4; ++seed) block(n, seed);
        EXPECT_EQ(test::AllocationCount(), 0u) << n;
    }
}

}  // namespace
}  // namespace hm::analysis
