/*
 * Computes the simulated probe readings and a bound on them. The constructor inverts the
 * calibration matrix once. reading adds the tone to the static room field and maps the sum into
 * probe axes with that inverse. It then adds the offset unless nulled, and noise drawn from the
 * seed and the sample's running number. peakMagnitude sums absolute contributions per axis, for
 * choosing the range.
 */
#include "platform/sim/FieldModel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace hm::sim {

namespace {
// SplitMix64: a counter-based generator, so any reading's noise can be made
// without the readings before it.
uint64_t Mix(uint64_t x) {
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

double Uniform(uint64_t bits) {  // (0, 1]
    // Keeps the top 53 bits and adds 1 before scaling by 2^-53, so the result is never 0 and the
    // log in Gaussian stays finite.
    return (static_cast<double>(bits >> 11) + 1.0) * 0x1.0p-53;
}

double Gaussian(uint64_t seed, uint64_t index, int axis) {
    // The key mixes the running number with the axis, so each axis of each sample draws its own
    // pair of uniforms without stored state.
    const uint64_t key = Mix(seed ^ Mix(index * 3 + static_cast<uint64_t>(axis)));
    const double u1 = Uniform(Mix(key));
    const double u2 = Uniform(Mix(key + 1));
    // Box–Muller transform: two uniforms give one standard normal value.
    return std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * std::numbers::pi * u2);
}

std::array<double, 9> Inverse(const std::array<double, 9>& m) {
    const double a = m[0], b = m[1], c = m[2], d = m[3], e = m[4], f = m[5], g = m[6], h = m[7], i = m[8];
    // Determinant by cofactor expansion along the first row; the result below is the adjugate
    // divided by it.
    const double det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    // A near-singular matrix falls back to the identity instead of dividing by almost zero.
    if (std::fabs(det) < 1e-12) return {1, 0, 0, 0, 1, 0, 0, 0, 1};
    return {(e * i - f * h) / det, (c * h - b * i) / det, (b * f - c * e) / det,
            (f * g - d * i) / det, (a * i - c * g) / det, (c * d - a * f) / det,
            (d * h - e * g) / det, (b * g - a * h) / det, (a * e - b * d) / det};
}
}  // namespace

FieldModel::FieldModel(const ProbeField& field, const std::array<double, 9>& rotation)
    : field_(field), inverse_(Inverse(rotation)) {}

std::array<double, 3> FieldModel::reading(int64_t timeNs, uint64_t index, int averages) const {
    std::array<double, 3> room = field_.staticField;
    if (field_.toneAmplitude != 0.0 && field_.toneAxis >= 0 && field_.toneAxis < 3) {
        const double t = static_cast<double>(timeNs) * 1e-9;
        room[field_.toneAxis] += field_.toneAmplitude * std::sin(2.0 * std::numbers::pi * field_.toneFrequencyHz * t);
    }
    // Averaging n conversions divides the noise by sqrt(n). With the default 2.0 rms and 4
    // averages the scale is 1.0. Averages below 1 count as 1.
    const double noiseScale = field_.noiseRms / std::sqrt(static_cast<double>(std::max(averages, 1)));
    std::array<double, 3> probe{};
    for (int r = 0; r < 3; ++r) {
        // Row r of the inverse times the room vector gives probe axis r.
        probe[r] = inverse_[r * 3] * room[0] + inverse_[r * 3 + 1] * room[1] + inverse_[r * 3 + 2] * room[2];
        if (!offsetNulled_) probe[r] += field_.offset[r];
        if (noiseScale != 0.0) probe[r] += noiseScale * Gaussian(field_.noiseSeed, index, r);
    }
    return probe;
}

double FieldModel::peakMagnitude() const {
    double peak = 0.0;
    for (int r = 0; r < 3; ++r) {
        double v = 0.0;
        for (int k = 0; k < 3; ++k) v += std::fabs(inverse_[r * 3 + k]) * std::fabs(field_.staticField[k]);
        // Adds the full tone amplitude to every axis, plus five times the unaveraged noise rms, so
        // the bound does not depend on the averaging count.
        v += std::fabs(field_.toneAmplitude) + 5.0 * field_.noiseRms;
        if (!offsetNulled_) v += std::fabs(field_.offset[r]);
        peak = std::max(peak, v);
    }
    return peak;
}

}  // namespace hm::sim
