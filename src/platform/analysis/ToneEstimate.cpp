#include "platform/analysis/ToneEstimate.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "platform/analysis/Lanes.h"
#include "platform/analysis/SampleFit.h"
#include "platform/analysis/ToneFit.h"
#include "platform/analysis/VectorClones.h"

namespace hm::analysis::detail {
namespace {

// Further than this from DC and from half the sampling rate (in bins), the
// interpolation is within 0.003 bin and 0.05 % of a lone tone's frequency and
// amplitude; nearer, the tone's image pulls it off, and the fits take over.
constexpr double kFitWithin = 4.0;
// A peak at this bin or below is refined by the fit to the samples too.
constexpr size_t kSamplesFitBelow = 2;
// The largest magnitude at least this many bins from the peak, beyond the main
// lobe of the tone (four bins wide), is another tone's: it is fitted on its own
// and taken out before the fits around the peak. One weaker than kOtherAbove of
// the tone stays in: it moves them by less than a tenth of their goal.
constexpr size_t kOtherFrom = 3;
constexpr double kOtherAbove = 1e-3;

// The bin nearest to `v` inside lo..hi; NaN gives `fallback`.
size_t BinWithin(double v, size_t lo, size_t hi, size_t fallback) {
    if (std::isnan(v)) return fallback;
    return static_cast<size_t>(std::clamp(v, static_cast<double>(lo), static_cast<double>(hi)));
}

double Modulus(double re, double im) { return std::sqrt(re * re + im * im); }

// The magnitudes the search compares: the peak amplitudes of every bin counted
// as a one-sided bin (also DC and Nyquist), of the samples without their mean.
class SearchMagnitudes {
  public:
    SearchMagnitudes(const double* spectrum, const double* magnitudes, size_t n, double mean)
        : magnitudes_(magnitudes), n_(n), last_(n / 2) {
        // Removing the mean removes mean * (window's transform), which is n/2 at
        // bin 0 and -n/4 at bin 1 for the periodic Hann window.
        const double scale = 4.0 / static_cast<double>(n);
        const double half = static_cast<double>(n) / 2.0, quarter = static_cast<double>(n) / 4.0;
        bin0_ = scale * Modulus(spectrum[0] - mean * half, spectrum[1]);
        bin1_ = scale * Modulus(spectrum[2] + mean * quarter, spectrum[3]);
        nyquist_ = n % 2 == 0 ? 2.0 * magnitudes[last_] : magnitudes[last_];
    }

    // Any bin index; above n/2 the spectrum of real samples mirrors: |X(k)| = |X(n-k)|.
    double operator()(size_t k) const {
        if (k > last_) k = n_ - k;
        if (k == 0) return bin0_;
        if (k == 1) return bin1_;
        if (k == last_) return nyquist_;
        return magnitudes_[k];
    }

  private:
    const double* magnitudes_;
    size_t n_, last_;
    double bin0_ = 0.0, bin1_ = 0.0, nyquist_ = 0.0;
};

// The position of the largest of magnitudes[lo..hi], the first of equal ones
// (NaN never wins). Each lane keeps its largest value and where it was; two
// sets of lanes keep two comparisons in flight.
HM_VECTOR_CLONES size_t ArgMax(const double* magnitudes, size_t lo, size_t hi) {
    using Index4 = long long __attribute__((vector_size(32)));
    const double* p = magnitudes + lo;
    const size_t n = hi - lo + 1;
    Double4 best[kAccumulators];
    Index4 where[kAccumulators], at[kAccumulators];
    for (size_t a = 0; a < kAccumulators; ++a) {
        best[a] = Double4{p[0], p[0], p[0], p[0]};
        where[a] = Index4{0, 0, 0, 0};
        const auto first = static_cast<long long>(4 * a);
        at[a] = Index4{first, first + 1, first + 2, first + 3};
    }
    constexpr long long kStep = static_cast<long long>(kRound);
    size_t i = 0;
    for (; i + kRound <= n; i += kRound) {
        for (size_t a = 0; a < kAccumulators; ++a) {
            Double4 v;
            std::memcpy(&v, p + i + 4 * a, sizeof v);
            const Index4 larger = v > best[a];
            best[a] = larger ? v : best[a];
            where[a] = larger ? at[a] : where[a];
            at[a] += kStep;
        }
    }
    size_t k = 0;
    double top = p[0];
    for (size_t a = 0; a < kAccumulators; ++a) {
        for (int l = 0; l < 4; ++l) {
            const auto w = static_cast<size_t>(where[a][l]);
            if (best[a][l] > top || (best[a][l] == top && w < k)) top = best[a][l], k = w;
        }
    }
    for (; i < n; ++i)
        if (p[i] > top) top = p[i], k = i;
    return lo + k;
}

// The bin of the largest magnitude of `band`, the lowest of equal ones. Bins 1
// and last differ from `magnitudes`; the bins between are searched there
// directly, in one branch-free sweep. Only a larger value replaces the peak.
size_t StrongestBin(const SearchMagnitudes& at, const double* magnitudes, size_t last, Band band) {
    size_t peak = band.lo;
    double best = at(band.lo);
    const size_t innerLo = std::max<size_t>(band.lo, 2), innerHi = std::min(band.hi, last - 1);
    if (innerLo <= innerHi) {
        const size_t k = ArgMax(magnitudes, innerLo, innerHi);
        if (magnitudes[k] > best) peak = k, best = magnitudes[k];
    }
    if (band.hi == last && last > band.lo && at(last) > best) peak = last;
    return peak;
}

// The response of the Hann window to a tone `d` bins from a bin centre, relative
// to the centre: sinc(d) / (1 - d^2), for |d| <= 1/2.
double HannResponse(double d) {
    if (d == 0.0) return 1.0;
    const double x = std::numbers::pi * d;
    return std::sin(x) / x / (1.0 - d * d);
}

// The tone interpolated from the magnitude at `peak` and its two neighbours by
// the shape of the Hann window's main lobe.
BinTone Interpolate(const SearchMagnitudes& at, size_t peak, size_t last) {
    const double best = at(peak);
    BinTone tone{static_cast<double>(peak), best};
    if (!(best > 0.0) || !std::isfinite(best)) return tone;
    // The ratio of the larger neighbour to the peak gives the offset d of a tone
    // between bins: (1 + d) / (2 - d) for the Hann window, from 1/2 for a tone on
    // the bin centre to 1 halfway to the neighbour. A ratio outside that range is
    // no single tone's; it is kept inside, so that d stays within half a bin.
    const double left = at(peak - 1), right = at(peak + 1);
    const double ratio = std::clamp((right > left ? right : left) / best, 0.5, 1.0);
    const double offset = (2.0 * ratio - 1.0) / (ratio + 1.0);
    const double d = right > left ? offset : -offset;
    // Beside DC and the Nyquist bin the mirrored neighbour makes the offset
    // meaningless; the tone stays inside the spectrum.
    tone.bin = std::clamp(tone.bin + d, 0.0, static_cast<double>(last));
    tone.amplitude = best / HannResponse(d);
    return tone;
}

// The fit around the strongest other tone: the largest magnitude at least
// kOtherFrom bins from `found`'s peak, fitted with plain weights (which its
// neighbour's side lobes hardly pull). False when there is none.
bool OtherPeak(const SearchMagnitudes& at, const double* magnitudes, size_t n, const PeakTone& found,
               FitAround& around) {
    const size_t last = n / 2;
    size_t peak = 0;
    const auto consider = [&](Band band) {
        const size_t k = StrongestBin(at, magnitudes, last, band);
        if (peak == 0 || at(k) > at(peak)) peak = k;
    };
    if (found.peak > kOtherFrom) consider({1, found.peak - kOtherFrom});
    if (found.peak + kOtherFrom <= last) consider({found.peak + kOtherFrom, last});
    // A largest magnitude below a neighbour lies on the flank of the tone's own
    // side lobes: there is no other tone to speak of. (Bin 0 is no neighbour: a
    // tone below bin 1 has its largest magnitude there.)
    if (peak == 0 || (peak > 1 && at(peak) < at(peak - 1)) || at(peak) < at(peak + 1)) return false;
    // Only taken out, the other tone need not be told apart from its image: its
    // fit may settle nearer to DC or half the sampling rate than the tone's,
    // where rounding can keep its frequency from settling to 1e-10 bin (1e-8 is
    // plenty to start with). It starts half a bin inside, where its columns are
    // far from dependent.
    constexpr double kOtherSettledWithin = 1e-8;
    const auto k = static_cast<double>(peak), half = static_cast<double>(n) / 2.0;
    around = FitAround{peak,
                       std::clamp(Interpolate(at, peak, last).bin, 0.5, half - 0.5),
                       {std::max(k - 1.0, 0.0), std::min(k + 1.0, half)},
                       BinWeighing::Plain,
                       nullptr,
                       kOtherSettledWithin};
    return true;
}

// The tone and the strongest other tone, each fitted with the other taken out.
struct TwoTones {
    ToneComponent tone;
    ToneComponent other;
    // Whether the other tone was fitted, stronger than kOtherAbove of the tone,
    // and taken out.
    bool withOther = false;
};

// The tone fitted around its peak and the other tone around its own, each with
// the other taken out, in turn, until the tone settles: each fit's bins hold
// some of the other tone's main lobe or side lobes, and the true pair is where
// both fits agree. The other tone is fitted alone first; where the tone's main
// lobe pulls that fit out of its range, it is fitted beside the tone fitted
// alone. False when the tone cannot be fitted.
bool FitBesideOther(const double* spectrum, size_t n, FitAround around, FitAround otherAround, double amplitude,
                    TwoTones& fitted) {
    // Three bins apart the fits pull each other hard: up to 16 rounds bring
    // the tone within 1e-9 bin.
    constexpr int kMaxRounds = 16;
    const auto strong = [&] { return 2.0 * std::abs(fitted.other.a) > kOtherAbove * amplitude; };
    fitted.withOther = FitTone(spectrum, n, otherAround, fitted.other) && strong();
    around.known = fitted.withOther ? &fitted.other : nullptr;
    if (!FitTone(spectrum, n, around, fitted.tone)) return false;
    otherAround.known = &fitted.tone;
    const bool beside = FitTone(spectrum, n, otherAround, fitted.other) && strong();
    if (!fitted.withOther && !beside) return true;
    fitted.withOther = true;
    around.known = &fitted.other;
    otherAround.settledWithin = kSettledWithin;
    for (int round = 0; round < kMaxRounds; ++round) {
        const ToneComponent before = fitted.tone;
        around.start = before.bin;
        if (!FitTone(spectrum, n, around, fitted.tone)) {
            fitted.tone = before;
            break;
        }
        if (std::fabs(fitted.tone.bin - before.bin) < kSettledWithin &&
            std::abs(fitted.tone.a - before.a) < kSettledWithin * std::abs(fitted.tone.a))
            break;
        otherAround.start = fitted.other.bin;
        if (!FitTone(spectrum, n, otherAround, fitted.other)) break;
    }
    return true;
}

}  // namespace

HM_VECTOR_CLONES void PeakMagnitudes(const double* spectrum, size_t n, double* magnitudes) {
    const size_t bins = n / 2 + 1;
    const double scale = 4.0 / static_cast<double>(n);
    const double* __restrict s = spectrum;
    double* __restrict m = magnitudes;
    for (size_t k = 0; k < bins; ++k) m[k] = scale * std::sqrt(s[2 * k] * s[2 * k] + s[2 * k + 1] * s[2 * k + 1]);
    m[0] *= 0.5;
    if (n % 2 == 0) m[bins - 1] *= 0.5;
}

Band SearchBand(size_t n, double dt, const ToneSearch& search) {
    const size_t last = n / 2;
    if (!(search.approximateFrequency >= 0.0)) return {1, last};
    // In bins: the sampling rate is n bins wide.
    const double centre = search.approximateFrequency * static_cast<double>(n) * dt;
    const double width = std::isnan(search.searchWidth) ? 0.0 : std::max(search.searchWidth, 0.0);
    const double half = width / 200.0 * static_cast<double>(n);
    Band band{BinWithin(std::ceil(centre - half), 1, last, 1), BinWithin(std::floor(centre + half), 1, last, last)};
    if (band.hi < band.lo || band.hi - band.lo < 2) {
        // Never narrower than three bins: the three nearest to the centre.
        const size_t middle = last < 3 ? 1 : BinWithin(std::round(centre), 2, last - 1, 2);
        band = {std::max<size_t>(middle, 2) - 1, std::min(middle + 1, last)};
    }
    return band;
}

PeakTone InterpolatedTone(const double* spectrum, const double* magnitudes, size_t n, double mean, Band band) {
    const SearchMagnitudes at(spectrum, magnitudes, n, mean);
    const size_t peak = StrongestBin(at, magnitudes, n / 2, band);
    return {peak, Interpolate(at, peak, n / 2)};
}

BinTone StrongestTone(const double* spectrum, const double* magnitudes, std::span<const double> samples, double mean,
                      Band band, std::span<double> workspace) {
    const size_t n = samples.size();
    const PeakTone found = InterpolatedTone(spectrum, magnitudes, n, mean, band);
    const auto peak = static_cast<double>(found.peak), nyquist = static_cast<double>(n) / 2.0;
    if (!(found.tone.amplitude > 0.0) || !std::isfinite(found.tone.amplitude)) return found.tone;
    if (peak > kFitWithin && nyquist - peak > kFitWithin) return found.tone;
    // The fits stay within a bin of the peak and, like the interpolation, within
    // half a bin of the band; and more than half a bin from DC and from half the
    // sampling rate, where a tone and its image overlap too far to be told apart
    // in noise. Elsewhere, or where they cannot decide, the interpolation stands.
    const BinRange allowed{std::max({peak - 1.0, static_cast<double>(band.lo) - 0.5, 0.5}),
                           std::min({peak + 1.0, static_cast<double>(band.hi) + 0.5, nyquist - 0.5})};
    // The fits weigh the bins for precision in noise, which undoes much of the
    // window's taper: another tone in the block would pull them almost as it
    // pulls a fit to unwindowed samples. The strongest other one is taken out.
    FitAround around{found.peak, found.tone.bin, allowed, BinWeighing::Whitened, nullptr};
    FitAround otherAround;
    TwoTones fitted;
    bool settled = OtherPeak(SearchMagnitudes(spectrum, magnitudes, n, mean), magnitudes, n, found, otherAround)
                       ? FitBesideOther(spectrum, n, around, otherAround, found.tone.amplitude, fitted)
                       : FitTone(spectrum, n, around, fitted.tone);
    BinTone tone = settled ? BinTone{fitted.tone.bin, 2.0 * std::abs(fitted.tone.a)} : found.tone;
    // Within two bins of DC the window's taper costs the spectrum's fit much of
    // its precision in noise; the samples' fit takes it from there.
    if (found.peak <= kSamplesFitBelow) {
        std::span<const double> rest = samples;
        if (fitted.withOther) {
            SubtractTone(samples, fitted.other, workspace);
            rest = workspace.first(n);
        }
        settled = FitToneToSamples(rest, tone.bin, allowed, tone) || settled;
    }
    // A second tone nearer than the search for another tone looks (or one its fit
    // could not settle on) would pull the fits, which model one tone there, further
    // than it pulls the interpolation: where the tone found leaves more in the bins
    // around the peak than noise explains, the interpolation stands.
    around.known = fitted.withOther ? &fitted.other : nullptr;
    if (settled && !ExplainsPeak(spectrum, n, around, tone.bin)) return found.tone;
    return tone;
}

}  // namespace hm::analysis::detail
