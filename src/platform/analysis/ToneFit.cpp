#include "platform/analysis/ToneFit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <limits>
#include <numbers>

#include "platform/analysis/NormalEquations.h"

namespace hm::analysis::detail {
namespace {

using Complex = std::complex<double>;
constexpr double kPi = std::numbers::pi;

// The bins fitted: the peak and two on either side. Beyond them a tone leaves
// little of itself (the Hann window's main lobe is four bins wide).
constexpr size_t kReach = 2;
constexpr size_t kMaxBins = 2 * kReach + 1;
// The transform of n ones is needed one bin beyond each end of the fitted bins.
constexpr size_t kMaxKernel = kMaxBins + 2;
constexpr int kMaxSteps = 16;
// A column whose part outside the others' span is smaller than this (squared,
// relative to the largest column) makes the fit undecidable: a tone at DC or at
// half the sampling rate.
constexpr double kDependent = 1e-6;

// The transform of the n ones, D(x) = sum_{j<n} exp(-2 pi i j x / n), and its
// derivative, at x = q + e for one integer q and -1/2 <= e <= 1/2.
struct Kernel {
    Complex value;
    Complex slope;
};

// exp(i pi q / n) for q = first .. first + count - 1, exactly +-1 at the multiples
// of n, where the kernel's formula divides by the imaginary part.
void HalfTurnPowers(long long first, size_t count, long long n, Complex step, Complex* out) {
    const long long period = 2 * n;
    long long t = ((first % period) + period) % period;
    Complex w;
    for (size_t i = 0; i < count; ++i, t = (t + 1) % period) {
        if (t == 0)
            w = 1.0;
        else if (t == n)
            w = -1.0;
        else if (i == 0)
            w = std::polar(1.0, kPi * static_cast<double>(t) / static_cast<double>(n));
        else
            w *= step;
        out[i] = w;
    }
}

// D at q + e for the q whose exp(i pi q / n) are `powers`. With theta = pi (q + e) / n,
// D = g (cot theta + i) where g = exp(-i pi e) sin(pi e), and
// D' = pi exp(-2 pi i e) (cot theta + i) - (pi / n) g / sin^2 theta. At q a multiple of
// n and e near 0 both terms grow as 1 / e and cancel; there D (periodic in n) is
// taken from its series about 0.
void OnesTransform(const Complex* powers, size_t count, double e, size_t samples, Kernel* out) {
    const double n = static_cast<double>(samples);
    const double se = std::sin(kPi * e), ce = std::cos(kPi * e);
    const Complex half(ce, -se);  // exp(-i pi e)
    const Complex g = half * se, turn = half * half;
    const Complex shift = std::polar(1.0, kPi * e / n);
    constexpr double kSeriesBelow = 1e-4;
    for (size_t i = 0; i < count; ++i) {
        if (powers[i].imag() == 0.0 && std::fabs(e) < kSeriesBelow) {
            const Complex phase = std::polar(1.0, -kPi * e * (n - 1.0) / n);
            const double curve = kPi * kPi * (n * n - 1.0) / n;
            const double s = n - curve * e * e / 6.0, ds = -curve * e / 3.0;
            out[i] = {phase * s, phase * (Complex(0.0, -kPi * (n - 1.0) / n) * s + ds)};
            continue;
        }
        const Complex u = powers[i] * shift;
        const double sine = u.imag(), cot = u.real() / sine;
        out[i] = {g * Complex(cot, 1.0), kPi * turn * Complex(cot, 1.0) - (kPi / n) * g / (sine * sine)};
    }
}

// The Hann window's transform H(x) = D(x)/2 - D(x-1)/4 - D(x+1)/4 and its derivative
// at the fitted bins, from the kernel one bin beyond each end.
void WindowTransform(const Kernel* kernel, size_t bins, Complex* value, Complex* slope) {
    for (size_t i = 0; i < bins; ++i) {
        value[i] = 0.5 * kernel[i + 1].value - 0.25 * (kernel[i].value + kernel[i + 2].value);
        slope[i] = 0.5 * kernel[i + 1].slope - 0.25 * (kernel[i].slope + kernel[i + 2].slope);
    }
}

// Windowed white noise is correlated in neighbouring bins as 6 : -4 : 1. The
// whitened fit weighs its residual by the inverse of that correlation: it
// multiplies data and model by the inverse of the correlation's Cholesky factor
// L. The plain fit leaves both as they are.
class Weighing {
  public:
    Weighing(size_t bins, BinWeighing how) : bins_(bins), whitened_(how == BinWeighing::Whitened) {
        constexpr double kBand[] = {6.0, -4.0, 1.0};
        for (size_t i = 0; i < bins; ++i) {
            for (size_t j = 0; j <= i; ++j) {
                double v = i - j < std::size(kBand) ? kBand[i - j] : 0.0;
                for (size_t k = 0; k < j; ++k) v -= l_[i][k] * l_[j][k];
                l_[i][j] = i == j ? std::sqrt(v) : v / l_[j][j];
            }
        }
    }
    // v := L^-1 v (whitened), or v unchanged (plain).
    void apply(Complex* v) const {
        if (!whitened_) return;
        for (size_t i = 0; i < bins_; ++i) {
            for (size_t k = 0; k < i; ++k) v[i] -= l_[i][k] * v[k];
            v[i] /= l_[i][i];
        }
    }

  private:
    size_t bins_;
    bool whitened_;
    std::array<std::array<double, kMaxBins>, kMaxBins> l_{};
};

// The real inner product of two complex vectors: the sum of the products of their
// real parts and of their imaginary parts.
double Dot(const Complex* a, const Complex* b, size_t count) {
    double sum = 0.0;
    for (size_t i = 0; i < count; ++i) sum += a[i].real() * b[i].real() + a[i].imag() * b[i].imag();
    return sum;
}

using Column = std::array<Complex, kMaxBins>;

// The bins of one fit: the peak and up to two on either side inside 0..n/2, their
// weighed data and the offset's weighed column.
struct FitBins {
    size_t lo = 0;
    size_t count = 0;
    // The offset shows in bins 0 and 1 only (the window's transform is zero at
    // the other whole bins).
    bool withOffset = false;
    // The real equations the bins hold (DC and an even n's last bin are real).
    size_t equations = 0;
    Column data{}, offset{};
};

// False, with `bins` unfilled, when the bins hold no more equations than unknowns.
bool BinsAround(const double* spectrum, size_t n, size_t peak, FitBins& bins) {
    const size_t last = n / 2;
    const size_t lo = peak > kReach ? peak - kReach : 0, hi = std::min(peak + kReach, last);
    const size_t count = hi - lo + 1;
    const bool withOffset = lo <= 1;
    // The unknowns: frequency, cosine, sine and the offset. DC and an even n's
    // last bin are real.
    const size_t unknowns = withOffset ? 4 : 3;
    const size_t equations = 2 * count - (lo == 0 ? 1 : 0) - (n % 2 == 0 && hi == last ? 1 : 0);
    if (equations <= unknowns) return false;
    bins.lo = lo;
    bins.count = count;
    bins.withOffset = withOffset;
    bins.equations = equations;
    for (size_t i = 0; i < count; ++i) {
        const size_t k = lo + i;
        bins.data[i] = {spectrum[2 * k], spectrum[2 * k + 1]};
        // H(0) = n/2, H(1) = -n/4.
        const double h = k == 0 ? 0.5 * static_cast<double>(n) : k == 1 ? -0.25 * static_cast<double>(n) : 0.0;
        bins.offset[i] = withOffset ? h : 0.0;
    }
    return true;
}

// The window's transform around a tone at bin f and around its image at -f, at
// the fitted bins, and their slopes in f: what the model's columns are made of.
// The powers of the half turn are kept while f stays nearest to one whole bin.
class ToneShapes {
  public:
    ToneShapes(size_t n, size_t lo, size_t count)
        : n_(n), lo_(lo), count_(count), step_(std::polar(1.0, kPi / static_cast<double>(n))) {}

    // The tone sits at bin offsets k - f, its image at k + f: with f = r + eps,
    // x = (k - r) - eps and x = (k + r) + eps.
    void at(double f) {
        const double r = std::round(f), eps = f - r;
        const auto whole = static_cast<long long>(r);
        if (whole != powersFor_) {
            const auto first = static_cast<long long>(lo_) - 1;
            const auto samples = static_cast<long long>(n_);
            HalfTurnPowers(first - whole, count_ + 2, samples, step_, tonePowers_.data());
            HalfTurnPowers(first + whole, count_ + 2, samples, step_, imagePowers_.data());
            powersFor_ = whole;
        }
        OnesTransform(tonePowers_.data(), count_ + 2, -eps, n_, kernel_.data());
        WindowTransform(kernel_.data(), count_, tone.data(), toneSlope.data());
        OnesTransform(imagePowers_.data(), count_ + 2, eps, n_, kernel_.data());
        WindowTransform(kernel_.data(), count_, image.data(), imageSlope.data());
    }

    Column tone, toneSlope, image, imageSlope;

  private:
    size_t n_, lo_, count_;
    Complex step_;
    long long powersFor_ = std::numeric_limits<long long>::min();
    std::array<Complex, kMaxKernel> tonePowers_, imagePowers_;
    std::array<Kernel, kMaxKernel> kernel_;
};

// The linear part of the model at one f: a H(k - f) + conj(a) H(k + f) + c H(k),
// with a = alpha + i beta, so that the samples hold c + 2 |a| sin(2 pi f j / n +
// arg a + pi/2). Its weighed columns are those of alpha, beta and c.
struct LinearModel {
    Column cosine, sine;
    std::array<const Complex*, NormalEquations::kMaxUnknowns> columns{};
    size_t unknowns = 0;
    NormalEquations fit;
    std::array<double, NormalEquations::kMaxUnknowns> theta{};
    Complex a() const { return {theta[0], theta[1]}; }
};

// The columns at the shapes' f and the linear unknowns solved for them; false
// when the columns cannot be told apart.
bool SolveLinear(const FitBins& bins, const ToneShapes& shapes, const Weighing& weighing, LinearModel& model) {
    for (size_t i = 0; i < bins.count; ++i) {
        model.cosine[i] = shapes.tone[i] + shapes.image[i];
        model.sine[i] = Complex(0.0, 1.0) * (shapes.tone[i] - shapes.image[i]);
    }
    weighing.apply(model.cosine.data());
    weighing.apply(model.sine.data());
    model.columns = {model.cosine.data(), model.sine.data(), bins.offset.data()};
    model.unknowns = bins.withOffset ? 3 : 2;
    NormalEquations::Matrix gram{};
    for (size_t i = 0; i < model.unknowns; ++i)
        for (size_t j = 0; j <= i; ++j) gram[i][j] = Dot(model.columns[i], model.columns[j], bins.count);
    if (!model.fit.factor(gram, model.unknowns, kDependent)) return false;
    for (size_t j = 0; j < model.unknowns; ++j) model.theta[j] = Dot(model.columns[j], bins.data.data(), bins.count);
    model.fit.solve(model.theta.data());
    return true;
}

// Takes the known tone out of the bins' data (not yet weighed).
void TakeOut(const ToneComponent& known, size_t n, FitBins& bins) {
    ToneShapes shapes(n, bins.lo, bins.count);
    shapes.at(known.bin);
    for (size_t i = 0; i < bins.count; ++i)
        bins.data[i] -= known.a * shapes.tone[i] + std::conj(known.a) * shapes.image[i];
}

// White noise of variance s^2 per sample shows in each windowed bin (2 .. n/2 - 1)
// as E|X_k|^2 = s^2 sum w^2 = 3 n s^2 / 8, 3 n s^2 / 16 in each real part; the
// whitened weighing leaves n s^2 / 32 in each. The s^2 that a residual's sum of
// squares over `parts` real parts (or free equations) implies:
double NoisePerSample(double squares, size_t parts, size_t n, BinWeighing how) {
    const double perPart = static_cast<double>(n) * (how == BinWeighing::Whitened ? 1.0 / 32.0 : 3.0 / 16.0);
    return squares / (perPart * static_cast<double>(parts));
}

// The bins that show the block's noise beside a tone whose fit looks at `peak`:
// from 5 to 9 bins further from the nearer edge (beyond both main lobes of the
// tone and of another tone within 3 bins of it), inside 2 .. n/2 - 1 (bins 0
// and 1 hold the offset, an even n's last bin is real).
constexpr size_t kBeyondFrom = 5;
bool BinsBeyond(size_t n, size_t peak, size_t& lo, size_t& hi) {
    const size_t last = n / 2, top = n % 2 == 0 ? last - 1 : last;
    if (peak <= last - peak) {
        lo = peak + kBeyondFrom;
        hi = std::min(lo + kMaxBins - 1, top);
    } else {
        if (peak < kBeyondFrom + 2) return false;
        hi = std::min(peak - kBeyondFrom, top);
        lo = std::max<size_t>(hi + 1 > kMaxBins ? hi + 1 - kMaxBins : 0, 2);
    }
    return lo <= hi;
}

// The noise variance per sample that the bins beyond the peak show with `tone`
// and the known tone taken out; `used`, how many bins count. The known tone's
// own fit took some of the noise of the bins within 2 of it: they do not count.
double NoiseBeyond(const double* spectrum, size_t n, const FitAround& around, const ToneComponent& tone,
                   size_t& used) {
    used = 0;
    FitBins beyond;
    size_t lo = 0, hi = 0;
    if (!BinsBeyond(n, around.peak, lo, hi)) return 0.0;
    beyond.lo = lo;
    beyond.count = hi - lo + 1;
    for (size_t i = 0; i < beyond.count; ++i)
        beyond.data[i] = {spectrum[2 * (lo + i)], spectrum[2 * (lo + i) + 1]};
    if (around.known) TakeOut(*around.known, n, beyond);
    TakeOut(tone, n, beyond);
    const long long known = around.known ? std::llround(around.known->bin) : -10;
    double squares = 0.0;
    for (size_t i = 0; i < beyond.count; ++i) {
        if (std::llabs(static_cast<long long>(lo + i) - known) <= 2) continue;
        squares += std::norm(beyond.data[i]);
        ++used;
    }
    return used > 0 ? NoisePerSample(squares, 2 * used, n, BinWeighing::Plain) : 0.0;
}

}  // namespace

bool FitTone(const double* spectrum, size_t n, const FitAround& around, ToneComponent& fitted) {
    FitBins bins;
    const BinRange allowed = around.allowed;
    if (around.peak > n / 2 || !(allowed.lo <= allowed.hi) || !BinsAround(spectrum, n, around.peak, bins)) return false;
    if (around.known) TakeOut(*around.known, n, bins);
    const Weighing weigh(bins.count, around.weighing);
    weigh.apply(bins.data.data());
    weigh.apply(bins.offset.data());
    ToneShapes shapes(n, bins.lo, bins.count);
    LinearModel model;
    Column slope, residual;
    double f = std::clamp(around.start, allowed.lo, allowed.hi);
    for (int steps = 0; steps < kMaxSteps; ++steps) {
        shapes.at(f);
        if (!SolveLinear(bins, shapes, weigh, model)) return false;
        // One Gauss-Newton step in f, the linear unknowns solved again at every f:
        // the derivative of the model in f, less its part that the linear unknowns
        // can follow, against the residual.
        const Complex a = model.a();
        for (size_t i = 0; i < bins.count; ++i) {
            slope[i] = -a * shapes.toneSlope[i] + std::conj(a) * shapes.imageSlope[i];
            residual[i] = bins.data[i];
            for (size_t j = 0; j < model.unknowns; ++j) residual[i] -= model.theta[j] * model.columns[j][i];
        }
        weigh.apply(slope.data());
        std::array<double, NormalEquations::kMaxUnknowns> follow{};
        for (size_t j = 0; j < model.unknowns; ++j) follow[j] = Dot(model.columns[j], slope.data(), bins.count);
        const double along = Dot(slope.data(), slope.data(), bins.count);
        const double own = model.fit.remainder(along, follow.data());
        // Within half a bin per step, and inside the allowed range: a fit that
        // pushes against its edge has left it.
        const double against = Dot(slope.data(), residual.data(), bins.count);
        switch (StepFrequency(own, along, against, allowed.lo, allowed.hi, around.settledWithin, f)) {
            case FrequencyStep::Failed: return false;
            case FrequencyStep::Moved: continue;
            case FrequencyStep::Settled:
                if (!std::isfinite(std::abs(a))) return false;
                fitted = {f, a};
                return true;
        }
    }
    return false;
}

bool ExplainsPeak(const double* spectrum, size_t n, const FitAround& around, double bin) {
    // Above this many times the noise beyond the peak, a residual is no noise:
    // in noise alone its ratio stayed below it in all but 1 of 100 000 blocks of
    // 25 to 4096 samples, where a second tone within 3 bins mostly leaves 100
    // times more. Below kRoundingBelow of the tone's amplitude squared, it is
    // rounding and what another tone's fit left over (about 1e-15).
    constexpr double kMisfitAbove = 60.0;
    constexpr double kRoundingBelow = 1e-12;
    constexpr size_t kBeyondAtLeast = 3;
    FitBins bins;
    if (around.peak > n / 2 || !BinsAround(spectrum, n, around.peak, bins)) return true;
    if (around.known) TakeOut(*around.known, n, bins);
    const Weighing weigh(bins.count, around.weighing);
    weigh.apply(bins.data.data());
    weigh.apply(bins.offset.data());
    ToneShapes shapes(n, bins.lo, bins.count);
    shapes.at(bin);
    LinearModel model;
    if (!SolveLinear(bins, shapes, weigh, model)) return true;
    double squares = 0.0;
    for (size_t i = 0; i < bins.count; ++i) {
        Complex r = bins.data[i];
        for (size_t j = 0; j < model.unknowns; ++j) r -= model.theta[j] * model.columns[j][i];
        squares += std::norm(r);
    }
    // The equations the fit leaves free: less the linear unknowns and the frequency.
    const size_t free = bins.equations - model.unknowns - 1;
    const double near = NoisePerSample(squares, free, n, around.weighing);
    const double amplitude = 2.0 * std::abs(model.a());
    if (!(near > kRoundingBelow * amplitude * amplitude)) return true;
    size_t used = 0;
    const double beyond = NoiseBeyond(spectrum, n, around, {bin, model.a()}, used);
    return used < kBeyondAtLeast || !(near > kMisfitAbove * beyond);
}

}  // namespace hm::analysis::detail
