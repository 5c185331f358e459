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

// Windowed white noise is correlated in neighbouring bins as 6 : -4 : 1. The fit
// weighs its residual by the inverse of that correlation: it multiplies data and
// model by the inverse of the correlation's Cholesky factor L.
class Whitening {
  public:
    explicit Whitening(size_t bins) : bins_(bins) {
        constexpr double kBand[] = {6.0, -4.0, 1.0};
        for (size_t i = 0; i < bins; ++i) {
            for (size_t j = 0; j <= i; ++j) {
                double v = i - j < std::size(kBand) ? kBand[i - j] : 0.0;
                for (size_t k = 0; k < j; ++k) v -= l_[i][k] * l_[j][k];
                l_[i][j] = i == j ? std::sqrt(v) : v / l_[j][j];
            }
        }
    }
    // v := L^-1 v.
    void apply(Complex* v) const {
        for (size_t i = 0; i < bins_; ++i) {
            for (size_t k = 0; k < i; ++k) v[i] -= l_[i][k] * v[k];
            v[i] /= l_[i][i];
        }
    }

  private:
    size_t bins_;
    std::array<std::array<double, kMaxBins>, kMaxBins> l_{};
};

// The real inner product of two complex vectors: the sum of the products of their
// real parts and of their imaginary parts.
double Dot(const Complex* a, const Complex* b, size_t count) {
    double sum = 0.0;
    for (size_t i = 0; i < count; ++i) sum += a[i].real() * b[i].real() + a[i].imag() * b[i].imag();
    return sum;
}

}  // namespace

bool FitTone(const double* spectrum, size_t n, size_t peak, double start, BinRange allowed, BinTone& tone) {
    const size_t last = n / 2;
    const size_t lo = peak > kReach ? peak - kReach : 0, hi = std::min(peak + kReach, last);
    if (peak > last || !(allowed.lo <= allowed.hi)) return false;
    const size_t bins = hi - lo + 1;
    // The offset shows in bins 0 and 1 only (the window's transform is zero at the
    // other whole bins); DC and an even n's last bin are real.
    const bool withOffset = lo <= 1;
    const size_t unknowns = withOffset ? 4 : 3;
    const size_t equations = 2 * bins - (lo == 0 ? 1 : 0) - (n % 2 == 0 && hi == last ? 1 : 0);
    if (equations <= unknowns) return false;

    const Whitening whitening(bins);
    std::array<Complex, kMaxBins> data, offset{};
    for (size_t i = 0; i < bins; ++i) data[i] = {spectrum[2 * (lo + i)], spectrum[2 * (lo + i) + 1]};
    whitening.apply(data.data());
    if (withOffset) {
        // H(0) = n/2, H(1) = -n/4.
        for (size_t i = 0; i < bins; ++i) {
            const size_t k = lo + i;
            offset[i] = k == 0 ? 0.5 * static_cast<double>(n) : k == 1 ? -0.25 * static_cast<double>(n) : 0.0;
        }
        whitening.apply(offset.data());
    }

    const auto samples = static_cast<long long>(n);
    const Complex step = std::polar(1.0, kPi / static_cast<double>(n));
    std::array<Complex, kMaxKernel> tonePowers, imagePowers;
    long long powersFor = std::numeric_limits<long long>::min();
    std::array<Kernel, kMaxKernel> kernel;
    std::array<Complex, kMaxBins> toneH, toneSlope, imageH, imageSlope, cosine, sine, slope;
    double f = std::clamp(start, allowed.lo, allowed.hi);
    for (int steps = 0; steps < kMaxSteps; ++steps) {
        // The tone sits at bin offsets k - f, its image at k + f: with f = r + eps,
        // x = (k - r) - eps and x = (k + r) + eps.
        const double r = std::round(f), eps = f - r;
        const auto whole = static_cast<long long>(r);
        if (whole != powersFor) {
            const auto first = static_cast<long long>(lo) - 1;
            HalfTurnPowers(first - whole, bins + 2, samples, step, tonePowers.data());
            HalfTurnPowers(first + whole, bins + 2, samples, step, imagePowers.data());
            powersFor = whole;
        }
        OnesTransform(tonePowers.data(), bins + 2, -eps, n, kernel.data());
        WindowTransform(kernel.data(), bins, toneH.data(), toneSlope.data());
        OnesTransform(imagePowers.data(), bins + 2, eps, n, kernel.data());
        WindowTransform(kernel.data(), bins, imageH.data(), imageSlope.data());

        // Model: a H(k - f) + conj(a) H(k + f) + c H(k), with a = alpha + i beta, so
        // that the samples hold c + 2 |a| sin(2 pi f j / n + arg a + pi/2).
        for (size_t i = 0; i < bins; ++i) {
            cosine[i] = toneH[i] + imageH[i];
            sine[i] = Complex(0.0, 1.0) * (toneH[i] - imageH[i]);
        }
        whitening.apply(cosine.data());
        whitening.apply(sine.data());
        const std::array<const Complex*, NormalEquations::kMaxUnknowns> columns = {cosine.data(), sine.data(),
                                                                                   offset.data()};
        const size_t linear = withOffset ? 3 : 2;
        NormalEquations::Matrix gram{};
        for (size_t i = 0; i < linear; ++i)
            for (size_t j = 0; j <= i; ++j) gram[i][j] = Dot(columns[i], columns[j], bins);
        NormalEquations fit;
        if (!fit.factor(gram, linear, kDependent)) return false;
        std::array<double, NormalEquations::kMaxUnknowns> theta{};
        for (size_t j = 0; j < linear; ++j) theta[j] = Dot(columns[j], data.data(), bins);
        fit.solve(theta.data());
        const Complex a(theta[0], theta[1]);

        // One Gauss-Newton step in f, the linear unknowns solved again at every f:
        // the derivative of the model in f, less its part that the linear unknowns
        // can follow, against the residual.
        std::array<Complex, kMaxBins> residual;
        for (size_t i = 0; i < bins; ++i) {
            slope[i] = -a * toneSlope[i] + std::conj(a) * imageSlope[i];
            residual[i] = data[i];
            for (size_t j = 0; j < linear; ++j) residual[i] -= theta[j] * columns[j][i];
        }
        whitening.apply(slope.data());
        std::array<double, NormalEquations::kMaxUnknowns> follow{};
        for (size_t j = 0; j < linear; ++j) follow[j] = Dot(columns[j], slope.data(), bins);
        // Within half a bin per step, and inside the allowed range: a fit that
        // pushes against its edge has left it.
        switch (StepFrequency(fit, Dot(slope.data(), slope.data(), bins), follow.data(),
                              Dot(slope.data(), residual.data(), bins), allowed.lo, allowed.hi, f)) {
            case FrequencyStep::Failed: return false;
            case FrequencyStep::Moved: continue;
            case FrequencyStep::Settled: {
                const double amplitude = 2.0 * std::abs(a);
                if (!std::isfinite(amplitude)) return false;
                tone = {f, amplitude};
                return true;
            }
        }
    }
    return false;
}

}  // namespace hm::analysis::detail
