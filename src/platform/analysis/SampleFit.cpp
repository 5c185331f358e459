#include "platform/analysis/SampleFit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "platform/analysis/NormalEquations.h"

namespace hm::analysis::detail {
namespace {

constexpr int kMaxSteps = 16;
constexpr double kSettled = 1e-10;  // bins
constexpr double kDependent = 1e-6;
// The cosine and sine come from a rotation, taken again from sin and cos every
// so many samples so that rounding cannot build up.
constexpr size_t kExactEvery = 256;

// Calls visit(j, cos(w j), sin(w j)) for j = 0 .. n-1.
template <class Visit>
void ForEachPhase(size_t n, double w, Visit&& visit) {
    const double cw = std::cos(w), sw = std::sin(w);
    double c = 1.0, s = 0.0;
    for (size_t j = 0; j < n; ++j) {
        if (j % kExactEvery == 0 && j > 0) {
            const double angle = w * static_cast<double>(j);
            c = std::cos(angle);
            s = std::sin(angle);
        }
        visit(j, c, s);
        const double next = c * cw - s * sw;
        s = s * cw + c * sw;
        c = next;
    }
}

}  // namespace

bool FitToneToSamples(std::span<const double> y, double start, BinRange allowed, BinTone& tone) {
    const size_t n = y.size();
    if (n < 5 || !(allowed.lo <= allowed.hi)) return false;
    const double binToAngle = 2.0 * std::numbers::pi / static_cast<double>(n);
    double f = std::clamp(start, allowed.lo, allowed.hi);
    for (int steps = 0; steps < kMaxSteps; ++steps) {
        const double w = binToAngle * f;
        // The linear unknowns A, B, c at this f: the sums of the normal equations
        // of the columns cos, sin and 1.
        NormalEquations::Matrix gram{};
        std::array<double, 3> theta{};
        ForEachPhase(n, w, [&](size_t j, double c, double s) {
            gram[0][0] += c * c;
            gram[1][0] += s * c;
            gram[1][1] += s * s;
            gram[2][0] += c;
            gram[2][1] += s;
            theta[0] += y[j] * c;
            theta[1] += y[j] * s;
            theta[2] += y[j];
        });
        gram[2][2] = static_cast<double>(n);
        NormalEquations fit;
        if (!fit.factor(gram, 3, kDependent)) return false;
        fit.solve(theta.data());
        const double a = theta[0], b = theta[1], offset = theta[2];

        // One Gauss-Newton step in f: the model's derivative in f,
        // binToAngle * j * (B cos - A sin), less what the linear unknowns can
        // follow, against the residual.
        std::array<double, 3> follow{};
        double along = 0.0, against = 0.0;
        ForEachPhase(n, w, [&](size_t j, double c, double s) {
            const double d = binToAngle * static_cast<double>(j) * (b * c - a * s);
            const double residual = y[j] - (a * c + b * s + offset);
            follow[0] += d * c;
            follow[1] += d * s;
            follow[2] += d;
            along += d * d;
            against += d * residual;
        });
        const double own = fit.remainder(along, follow.data());
        if (!(along > 0.0) || !(own > kDependent * along)) return false;
        const double move = against / own;
        if (!std::isfinite(move)) return false;
        if (std::fabs(move) < kSettled) {
            const double amplitude = std::hypot(a, b);
            if (!std::isfinite(amplitude)) return false;
            tone = {f, amplitude};
            return true;
        }
        const double next = std::clamp(f + std::clamp(move, -0.5, 0.5), allowed.lo, allowed.hi);
        if (next == f) return false;
        f = next;
    }
    return false;
}

}  // namespace hm::analysis::detail
