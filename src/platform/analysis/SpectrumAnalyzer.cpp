/*
 * Computes one-sided Hann magnitude spectra of sample blocks and the strongest single tone in
 * them. Each public call checks its input, gets a plan of the block's length from a small
 * least-recently-used cache, runs the windowed transform once and fills magnitudes from its
 * output. The tone path hands that spectrum, the block's mean and the plan's spare input buffer to
 * the tone search and scales the found bin to a frequency.
 */
#include "platform/analysis/SpectrumAnalyzer.h"

#include <cmath>

#include "platform/analysis/HannPlan.h"
#include "platform/analysis/ToneEstimate.h"

namespace hm::analysis {
namespace {

bool PositiveFinite(double v) { return std::isfinite(v) && v > 0.0; }

SpectrumAxis AxisOf(size_t n, double dt) {
    SpectrumAxis axis;
    // df = 1 / (n dt): 1000 samples at dt = 0.001 s give 1 Hz bins; an empty block or a bad period
    // keeps the default axis.
    if (n > 0 && PositiveFinite(dt)) axis.df = 1.0 / (static_cast<double>(n) * dt);
    return axis;
}

sys::ErrorRecord PlanError() {
    return sys::ErrorClusterFromErrorCode(kErrorFftPlan, "FFT Spectrum: no memory for the transform of this size");
}

// The error of a block that the tone search cannot take, or a clean record.
sys::ErrorRecord ToneInputError(size_t n, double dt) {
    // Checked in this order, so an empty block with a bad period reports too few samples.
    if (n < 3)
        return sys::ErrorClusterFromErrorCode(kErrorToneTooFewSamples,
                                              "Extract Single Tone Information: fewer than three samples");
    if (!PositiveFinite(dt))
        return sys::ErrorClusterFromErrorCode(
            kErrorToneSamplePeriod, "Extract Single Tone Information: the sample period is not a positive number");
    return {};
}

Tone ToneOf(HannPlan& plan, std::span<const double> y, const double* magnitudes, double sum, double dt,
            const ToneSearch& search) {
    const size_t n = plan.size();
    const double mean = sum / static_cast<double>(n);
    const detail::BinTone bin = detail::StrongestTone(plan.spectrum(), magnitudes, y, mean,
                                                      detail::SearchBand(n, dt, search), {plan.workspace(), n});
    Tone tone;
    // Bins scale by df: bin 12.5 with df = 1 Hz gives 12.5 Hz.
    tone.frequency = bin.bin * AxisOf(n, dt).df;
    tone.amplitude = bin.amplitude;
    return tone;
}

}  // namespace

size_t SpectrumBins(size_t n) { return n == 0 ? 0 : n / 2 + 1; }

SpectrumAnalyzer::SpectrumAnalyzer() = default;
SpectrumAnalyzer::~SpectrumAnalyzer() = default;

HannPlan* SpectrumAnalyzer::PlanFor(size_t n) {
    ++uses_;
    size_t oldest = 0;
    for (size_t i = 0; i < kCachedSizes; ++i) {
        if (plans_[i] && plans_[i]->size() == n) {
            lastUse_[i] = uses_;
            return plans_[i].get();
        }
        // uses_ grows on every lookup, hits included, and stamps recency; an empty slot is taken
        // first, otherwise the smallest stamp, so stamps 3 and 5 replace the stamp-3 plan.
        if (!plans_[i] || (plans_[oldest] && lastUse_[i] < lastUse_[oldest])) oldest = i;
    }
    plans_[oldest].reset();  // frees the old size before the new one is allocated
    // If Make fails the slot stays empty and nullptr is returned; the evicted size is rebuilt on
    // its next request.
    plans_[oldest] = HannPlan::Make(n);
    lastUse_[oldest] = uses_;
    return plans_[oldest].get();
}

sys::ErrorRecord SpectrumAnalyzer::Prepare(size_t n) {
    // Builds the plan ahead so later calls of this size do not allocate.
    if (n == 0 || PlanFor(n)) return {};
    return PlanError();
}

sys::ErrorRecord SpectrumAnalyzer::MagnitudeSpectrum(std::span<const double> y, double dt,
                                                     std::vector<double>& magnitudes, SpectrumAxis& axis) {
    axis = AxisOf(y.size(), dt);
    if (y.empty()) {
        magnitudes.clear();
        return {};
    }
    HannPlan* plan = PlanFor(y.size());
    if (!plan) {
        magnitudes.clear();
        return PlanError();
    }
    plan->transform(y.data());
    magnitudes.resize(plan->bins());
    detail::PeakMagnitudes(plan->spectrum(), plan->size(), magnitudes.data());
    return {};
}

Tone SpectrumAnalyzer::SingleTone(std::span<const double> y, double dt, const ToneSearch& search) {
    Tone tone;
    tone.error = ToneInputError(y.size(), dt);
    if (tone.error.status) return tone;
    // Input is checked before PlanFor, so a rejected block neither allocates nor evicts a cached
    // plan.
    HannPlan* plan = PlanFor(y.size());
    if (!plan) {
        tone.error = PlanError();
        return tone;
    }
    const double sum = plan->transform(y.data());
    // The magnitudes go into the plan's scratch row, so this path needs no caller vector.
    detail::PeakMagnitudes(plan->spectrum(), plan->size(), plan->scratch());
    return ToneOf(*plan, y, plan->scratch(), sum, dt, search);
}

Tone SpectrumAnalyzer::SpectrumAndTone(std::span<const double> y, double dt, const ToneSearch& search,
                                       std::vector<double>& magnitudes, SpectrumAxis& axis) {
    axis = AxisOf(y.size(), dt);
    Tone tone;
    if (y.empty()) {
        magnitudes.clear();
        tone.error = ToneInputError(0, dt);
        return tone;
    }
    HannPlan* plan = PlanFor(y.size());
    if (!plan) {
        magnitudes.clear();
        tone.error = PlanError();
        return tone;
    }
    const double sum = plan->transform(y.data());
    magnitudes.resize(plan->bins());
    detail::PeakMagnitudes(plan->spectrum(), plan->size(), magnitudes.data());
    // Checked only after the spectrum, so one or two samples, or a bad period, still return
    // magnitudes along with the tone's error.
    tone.error = ToneInputError(y.size(), dt);
    if (tone.error.status) return tone;
    return ToneOf(*plan, y, magnitudes.data(), sum, dt, search);
}

}  // namespace hm::analysis
