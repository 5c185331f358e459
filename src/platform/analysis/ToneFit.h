#pragma once
// The refinement of the single-tone search: a least-squares fit of one real sine
// and an offset to the Hann-windowed transform around the peak. The window's
// transform is known exactly, so the fit models what the three-bin interpolation
// leaves out: the tone's mirror image at the negative frequency (and its alias
// above half the sampling rate), the offset, and the finite length of the block.
// A noise-free tone comes out exact wherever its image is at least a bin away.
#include <complex>
#include <cstddef>

#include "platform/analysis/NormalEquations.h"
#include "platform/analysis/ToneEstimate.h"

namespace hm::analysis::detail {

// Fractional bins, lo <= hi.
struct BinRange {
    double lo = 0.0;
    double hi = 0.0;
};

// How a fit weighs its residual in the bins around the peak.
enum class BinWeighing {
    // By the inverse of the correlation that the window gives white noise in
    // neighbouring bins: the most precise in noise. It undoes the window's taper,
    // though, so that another tone in the block pulls the fit nearly as much as
    // it would pull a fit to the unwindowed samples.
    Whitened,
    // Every bin alike: another tone reaches the fit only through the window's
    // side lobes, which fall as the cube of its distance; noisier.
    Plain,
};

// One real tone as the samples hold it: 2 Re(a exp(2 pi i bin j / n)), j < n, a
// sine of peak amplitude 2 |a|.
struct ToneComponent {
    double bin = 0.0;
    std::complex<double> a;
};

// What one fit fits: the bins from two below to two above `peak` (those of
// 0..n/2), from `start` (a fractional bin, taken into `allowed`), weighed as
// `weighing` says; `known`, where given, is another tone taken out of the bins
// first. The fit has settled when a step in the frequency falls below
// `settledWithin` bins.
struct FitAround {
    size_t peak = 0;
    double start = 0.0;
    BinRange allowed;
    BinWeighing weighing = BinWeighing::Whitened;
    const ToneComponent* known = nullptr;
    double settledWithin = kSettledWithin;
};

// Fits frequency, amplitude, phase and, beside DC, the offset to the bins around
// the peak, by Gauss-Newton steps in the frequency, the other unknowns solved
// linearly at each step. Gives the fitted tone and true; or false, leaving
// `fitted` as it was, when the fit does not settle inside the allowed range,
// when the bins cannot tell the tone from its image or the offset (a tone at DC
// or at half the sampling rate), or when they hold no more equations than
// unknowns (n < 5). `spectrum`: interleaved re, im of the n / 2 + 1 bins of the
// transform of the windowed samples, mean included.
bool FitTone(const double* spectrum, size_t n, const FitAround& around, ToneComponent& fitted);

// Whether a tone at `bin` (its amplitude, phase and, beside DC, the offset solved
// at that frequency from `around`'s bins as FitTone weighs them, `around.known`
// taken out) explains those bins as well as the noise of the block lets any tone.
// False when the residual there, as a noise variance per sample, is above both a
// rounding floor and kMisfitAbove times the variance that the bins 5 to 9 bins
// further from the nearer edge show once the tone (and `around.known`) is taken
// out of them: the bins around the peak then hold more than one tone, such as a
// second tone within the few bins that the search for another tone leaves out.
// True where it cannot tell (fewer than three such bins, as in blocks below 25
// samples or so).
bool ExplainsPeak(const double* spectrum, size_t n, const FitAround& around, double bin);

}  // namespace hm::analysis::detail
