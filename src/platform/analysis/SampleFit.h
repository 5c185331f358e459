#pragma once
// The least-squares fit of an offset and one sine to the samples themselves. It
// uses every sample with equal weight, where the window of the spectrum weighs
// the ends of the block down; that matters for a tone within a few bins of DC,
// whose few periods the window's taper cuts the most.
#include <span>

#include "platform/analysis/ToneFit.h"

namespace hm::analysis::detail {

// Fits c + A cos(2 pi f j / n) + B sin(2 pi f j / n) to the samples y[j], j < n,
// by Gauss-Newton steps in f (in bins of the block) from `start`, c, A and B
// solved linearly at each step. Gives the tone (f and the peak amplitude
// sqrt(A^2 + B^2)) and true; or false, leaving `tone` as it was, when the fit
// does not settle inside `allowed` or cannot tell the sine from the offset.
// Its time grows with n; the spectrum's fit (FitTone) does not.
bool FitToneToSamples(std::span<const double> y, double start, BinRange allowed, BinTone& tone);

// out[j] = y[j] - 2 Re(a exp(2 pi i bin j / n)): the samples without `tone`.
// `out` holds at least y.size() values and may be y itself.
void SubtractTone(std::span<const double> y, const ToneComponent& tone, std::span<double> out);

}  // namespace hm::analysis::detail
