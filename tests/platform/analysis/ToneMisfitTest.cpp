// Whether a fitted tone explains the bins around its peak: the residual there,
// as a noise variance per sample, against the noise of the bins further out.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ToneBlocks.h"
#include "platform/analysis/ToneFit.h"

namespace hm::analysis {
namespace {

using namespace test;

// A tone at bin 20 of 256 samples, whose windowed transform fills bins 19 to 21
// only, with `outer` put into bins 18 and 22 (which no tone at bin 20 reaches,
// so the fit leaves all of it) and `beyond` into each of bins 25 to 29 (the
// bins the noise is taken from). With plain weights the residual is the outer
// bins' squares over the 7 equations the fit leaves free (10 real parts less the
// tone's two linear unknowns and its frequency), the noise the beyond bins'
// squares over their 10 real parts: the tone explains its bins unless the first
// exceeds 60 times the second, 2 * outer^2 > 42 * 5 * beyond^2.
bool Explains(double outerSquaresPerBeyond) {
    constexpr size_t n = 256;
    constexpr double beyond = 1.0;
    const auto plan = HannPlan::Make(n);
    plan->transform(Sine(n, 20.0, 0.7, 0.0, 1000.0).data());
    std::vector<double> spectrum(plan->spectrum(), plan->spectrum() + 2 * plan->bins());
    const double outer = std::sqrt(outerSquaresPerBeyond * 5.0 * beyond * beyond / 2.0);
    spectrum[2 * 18] += outer;
    spectrum[2 * 22 + 1] += outer;
    for (size_t k = 25; k <= 29; ++k) spectrum[2 * k] += beyond;
    detail::FitAround around;
    around.peak = 20;
    around.weighing = detail::BinWeighing::Plain;
    return detail::ExplainsPeak(spectrum.data(), n, around, 20.0);
}

TEST(ToneMisfit, TheResidualCountsOverTheEquationsTheFitLeavesFree) {
    // Counted over 8 equations (the frequency not taken off), the residual
    // looked 8/7 smaller: misfits up to 48 times the noise passed.
    EXPECT_TRUE(Explains(40.0));
    EXPECT_TRUE(Explains(41.5));
    EXPECT_FALSE(Explains(42.5));
    EXPECT_FALSE(Explains(45.0));
    EXPECT_FALSE(Explains(50.0));
}

}  // namespace
}  // namespace hm::analysis
