#pragma once
// The steps of the spectrum and the tone search on one transform of n samples,
// apart from the plan cache that SpectrumAnalyzer keeps.
#include <cstddef>
#include <span>

#include "platform/analysis/SpectrumAnalyzer.h"

namespace hm::analysis::detail {

// Peak amplitudes from the Hann-windowed transform (`spectrum`: interleaved re, im
// of n / 2 + 1 bins): 4 |X| / n (twice the one-sided value, divided by the
// window's coherent gain 1/2), the DC bin and an even n's Nyquist bin 2 |X| / n.
void PeakMagnitudes(const double* spectrum, size_t n, double* magnitudes);

// The bins to search, lo..hi inclusive, 1 <= lo <= hi <= n / 2 (n >= 3).
struct Band {
    size_t lo = 1;
    size_t hi = 1;
};
// A negative (or NaN) approximate frequency: every bin above DC. Otherwise the
// bins within searchWidth / 2 percent of the sampling rate on either side of the
// approximate frequency, at least the three bins nearest to it, inside 1..n/2.
Band SearchBand(size_t n, double dt, const ToneSearch& search);

// A tone as a fractional bin and a peak amplitude.
struct BinTone {
    double bin = 0.0;
    double amplitude = 0.0;
};

// The largest magnitude of `band` (the lowest bin of equal ones), and the tone
// interpolated from it and its two neighbours by the shape of the Hann window's
// main lobe. The search works on the spectrum of the samples minus their `mean`,
// which differs from `spectrum` in bins 0 and 1 only.
struct PeakTone {
    size_t peak = 0;
    BinTone tone;
};
PeakTone InterpolatedTone(const double* spectrum, const double* magnitudes, size_t n, double mean, Band band);

// The strongest tone in `band` of the n `samples`: the interpolated tone, refined
// by FitTone (ToneFit.h) and, within two bins of DC, FitToneToSamples
// (SampleFit.h), where the fits settle near it; the strongest other tone of the
// block taken out first. `workspace`: n doubles the call may overwrite.
BinTone StrongestTone(const double* spectrum, const double* magnitudes, std::span<const double> samples, double mean,
                      Band band, std::span<double> workspace);

}  // namespace hm::analysis::detail
