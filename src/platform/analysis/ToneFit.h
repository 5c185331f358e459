#pragma once
// The refinement of the single-tone search: a least-squares fit of one real sine
// and an offset to the Hann-windowed transform around the peak. The window's
// transform is known exactly, so the fit models what the three-bin interpolation
// leaves out: the tone's mirror image at the negative frequency (and its alias
// above half the sampling rate), the offset, and the finite length of the block.
// A noise-free tone comes out exact wherever its image is at least a bin away.
#include <cstddef>

#include "platform/analysis/ToneEstimate.h"

namespace hm::analysis::detail {

// Fractional bins, lo <= hi.
struct BinRange {
    double lo = 0.0;
    double hi = 0.0;
};

// Fits frequency, amplitude, phase and, beside DC, the offset to the bins from
// two below to two above `peak` (those of 0..n/2), by Gauss-Newton steps in the
// frequency from `start` (a fractional bin, taken into `allowed`), the other
// unknowns solved linearly at each step. The residual is weighed by the inverse
// of the correlation that the window gives white noise in neighbouring bins.
// Gives the fitted tone (peak amplitude) and true; or false, leaving `tone` as it
// was, when the fit does not settle inside `allowed`, when the bins cannot tell
// the tone from its image or the offset (a tone at DC or at half the sampling
// rate), or when they hold no more equations than unknowns (n < 5).
// `spectrum`: interleaved re, im of the n / 2 + 1 bins of the transform of the
// windowed samples, mean included.
bool FitTone(const double* spectrum, size_t n, size_t peak, double start, BinRange allowed, BinTone& tone);

}  // namespace hm::analysis::detail
