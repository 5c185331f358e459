#include "platform/analysis/SampleFit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>

#include "platform/analysis/Lanes.h"
#include "platform/analysis/NormalEquations.h"
#include "platform/analysis/VectorClones.h"

namespace hm::analysis::detail {
namespace {

constexpr int kMaxSteps = 16;
constexpr double kDependent = 1e-6;

// The samples are taken four at a time, each lane of a vector with its own
// cosine and sine, turned on by four samples per round (Lanes.h); every
// kExactEvery samples the lanes are taken again from sin and cos, so that
// rounding cannot build up.
constexpr size_t kLanes = 4;
constexpr size_t kExactEvery = 128 * kLanes;

// cos(w j) and sin(w j) of the four samples of a round.
struct Phases {
    Double4 c;
    Double4 s;
};

void PhasesAt(double w, size_t first, Phases& p) {
    for (size_t l = 0; l < kLanes; ++l) {
        const double angle = w * static_cast<double>(first + l);
        p.c[l] = std::cos(angle);
        p.s[l] = std::sin(angle);
    }
}

// The phases of the round from `first`, from the last round's, and the round's
// samples; lanes beyond the block are 0, so that they add nothing to any sum.
void NextRound(const double* y, size_t n, size_t first, double w, const Double4& cw, const Double4& sw, Phases& p,
               Double4& samples) {
    if (first % kExactEvery == 0) {
        PhasesAt(w, first, p);
    } else {
        const Double4 c = p.c * cw - p.s * sw;
        p.s = p.s * cw + p.c * sw;
        p.c = c;
    }
    if (n - first >= kLanes) {
        std::memcpy(&samples, y + first, sizeof samples);
        return;
    }
    Phases part = {};
    samples = Double4{};
    for (size_t l = 0; l < n - first; ++l) part.c[l] = p.c[l], part.s[l] = p.s[l], samples[l] = y[first + l];
    p = part;
}

double Total(const Double4& v) { return (v[0] + v[1]) + (v[2] + v[3]); }

// The sums of the normal equations of the columns cos(w j), sin(w j) and 1.
struct LinearSums {
    double cc, sc, ss, c, s, yc, ys, y;
};

HM_VECTOR_CLONES LinearSums SumsAt(const double* y, size_t n, double w) {
    const double step = w * static_cast<double>(kLanes);
    const Double4 cw = Double4{} + std::cos(step), sw = Double4{} + std::sin(step);
    Double4 cc{}, sc{}, ss{}, c1{}, s1{}, yc{}, ys{}, y1{}, v;
    Phases p;
    for (size_t first = 0; first < n; first += kLanes) {
        NextRound(y, n, first, w, cw, sw, p, v);
        cc += p.c * p.c;
        sc += p.s * p.c;
        ss += p.s * p.s;
        c1 += p.c;
        s1 += p.s;
        yc += v * p.c;
        ys += v * p.s;
        y1 += v;
    }
    return {Total(cc), Total(sc), Total(ss), Total(c1), Total(s1), Total(yc), Total(ys), Total(y1)};
}

// The sums of the Gauss-Newton step: the model's derivative in f (in bins),
// d_j = scale j (b cos(w j) - a sin(w j)), against the columns, itself and the
// residual y_j - (a cos + b sin + offset).
struct SlopeSums {
    double dc, ds, d, dd, dr;
};

HM_VECTOR_CLONES SlopeSums SlopeSumsAt(const double* y, size_t n, double w, double a, double b, double offset,
                                       double scale) {
    const double step = w * static_cast<double>(kLanes);
    const Double4 cw = Double4{} + std::cos(step), sw = Double4{} + std::sin(step);
    Double4 dc{}, ds{}, d1{}, dd{}, dr{}, v;
    Double4 j = {0.0, 1.0, 2.0, 3.0};
    Phases p;
    for (size_t first = 0; first < n; first += kLanes, j += static_cast<double>(kLanes)) {
        NextRound(y, n, first, w, cw, sw, p, v);
        const Double4 d = scale * j * (b * p.c - a * p.s);
        const Double4 residual = v - (a * p.c + b * p.s + offset);
        dc += d * p.c;
        ds += d * p.s;
        d1 += d;
        dd += d * d;
        dr += d * residual;
    }
    return {Total(dc), Total(ds), Total(d1), Total(dd), Total(dr)};
}

}  // namespace

HM_VECTOR_CLONES void SubtractTone(std::span<const double> y, const ToneComponent& tone, std::span<double> out) {
    const size_t n = y.size();
    const double w = 2.0 * std::numbers::pi * tone.bin / static_cast<double>(n);
    // 2 Re(a exp(i w j)) = 2 Re(a) cos(w j) - 2 Im(a) sin(w j).
    const double cosine = 2.0 * tone.a.real(), sine = -2.0 * tone.a.imag();
    const double step = w * static_cast<double>(kLanes);
    const Double4 cw = Double4{} + std::cos(step), sw = Double4{} + std::sin(step);
    Double4 v;
    Phases p;
    for (size_t first = 0; first < n; first += kLanes) {
        NextRound(y.data(), n, first, w, cw, sw, p, v);
        const Double4 rest = v - (cosine * p.c + sine * p.s);
        const size_t count = std::min(kLanes, n - first);
        for (size_t l = 0; l < count; ++l) out[first + l] = rest[l];
    }
}

bool FitToneToSamples(std::span<const double> y, double start, BinRange allowed, BinTone& tone) {
    const size_t n = y.size();
    if (n < 5 || !(allowed.lo <= allowed.hi)) return false;
    const double binToAngle = 2.0 * std::numbers::pi / static_cast<double>(n);
    double f = std::clamp(start, allowed.lo, allowed.hi);
    for (int steps = 0; steps < kMaxSteps; ++steps) {
        const double w = binToAngle * f;
        // The linear unknowns A, B, c at this f: the sums of the normal equations
        // of the columns cos, sin and 1.
        const LinearSums sums = SumsAt(y.data(), n, w);
        NormalEquations::Matrix gram{};
        gram[0][0] = sums.cc;
        gram[1][0] = sums.sc;
        gram[1][1] = sums.ss;
        gram[2][0] = sums.c;
        gram[2][1] = sums.s;
        gram[2][2] = static_cast<double>(n);
        std::array<double, 3> theta = {sums.yc, sums.ys, sums.y};
        NormalEquations fit;
        if (!fit.factor(gram, 3, kDependent)) return false;
        fit.solve(theta.data());
        const double a = theta[0], b = theta[1], offset = theta[2];

        // One Gauss-Newton step in f: the derivative less what the linear unknowns
        // can follow, against the residual.
        const SlopeSums slope = SlopeSumsAt(y.data(), n, w, a, b, offset, binToAngle);
        std::array<double, 3> follow = {slope.dc, slope.ds, slope.d};
        const double own = fit.remainder(slope.dd, follow.data());
        switch (StepFrequency(own, slope.dd, slope.dr, allowed.lo, allowed.hi, kSettledWithin, f)) {
            case FrequencyStep::Failed: return false;
            case FrequencyStep::Moved: continue;
            case FrequencyStep::Settled: {
                const double amplitude = std::hypot(a, b);
                if (!std::isfinite(amplitude)) return false;
                tone = {f, amplitude};
                return true;
            }
        }
    }
    return false;
}

}  // namespace hm::analysis::detail
