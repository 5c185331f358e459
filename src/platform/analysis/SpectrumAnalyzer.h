#pragma once
// The magnitude spectrum of a Hann-windowed block and the single-tone search, on
// FFTW. A SpectrumAnalyzer owns the plans and buffers of the last few transform
// sizes: the first block of a size makes its plan, every later block of that size
// reuses it, and once a caller's output vector has grown to the block's size no
// call allocates. One analyzer serves one thread.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/analysis/AnalysisErrors.h"
#include "platform/system/ErrorRecord.h"

namespace hm::analysis {

class HannPlan;

// The frequency axis of a one-sided spectrum: bin k lies at f0 + k * df (Hz).
struct SpectrumAxis {
    double f0 = 0.0;
    double df = 0.0;
};

// The "advanced search" of the single-tone search: an approximate frequency (Hz;
// negative: none, search every bin above DC) and the width of the band around it,
// in percent of the sampling rate.
struct ToneSearch {
    double approximateFrequency = -1.0;
    double searchWidth = 5.0;
};

// The strongest tone: frequency (Hz) and peak amplitude (the unit of the samples).
// On an error both are 0.
struct Tone {
    double frequency = 0.0;
    double amplitude = 0.0;
    sys::ErrorRecord error;
};

// The number of magnitudes of the spectrum of `n` samples: n / 2 + 1, 0 for none.
size_t SpectrumBins(size_t n);

class SpectrumAnalyzer {
  public:
    // How many transform sizes are kept; the one used longest ago goes first.
    static constexpr size_t kCachedSizes = 4;

    SpectrumAnalyzer();
    ~SpectrumAnalyzer();
    SpectrumAnalyzer(const SpectrumAnalyzer&) = delete;
    SpectrumAnalyzer& operator=(const SpectrumAnalyzer&) = delete;

    // Makes the plan of `n` samples now, so that the first block of that size
    // does not wait for it. Error kErrorFftPlan when FFTW cannot.
    sys::ErrorRecord Prepare(size_t n);

    // The one-sided magnitude spectrum of the Hann-windowed samples `y` taken
    // every `dt` seconds: `magnitudes` gets SpectrumBins(y.size()) peak amplitudes
    // and `axis` the frequencies (f0 = 0, df = 1 / (n dt); df = 0 when dt is not a
    // positive finite number). An empty block gives no magnitudes. The only error
    // is kErrorFftPlan (then `magnitudes` is empty).
    sys::ErrorRecord MagnitudeSpectrum(std::span<const double> y, double dt, std::vector<double>& magnitudes,
                                       SpectrumAxis& axis);

    // The frequency and amplitude of the strongest tone of `y` within `search`.
    Tone SingleTone(std::span<const double> y, double dt, const ToneSearch& search);

    // Both of the above from one transform, as the spectrum display needs them:
    // the same results as MagnitudeSpectrum and SingleTone, in about half the time.
    Tone SpectrumAndTone(std::span<const double> y, double dt, const ToneSearch& search,
                         std::vector<double>& magnitudes, SpectrumAxis& axis);

  private:
    HannPlan* PlanFor(size_t n);

    std::array<std::unique_ptr<HannPlan>, kCachedSizes> plans_;
    std::array<uint64_t, kCachedSizes> lastUse_{};
    uint64_t uses_ = 0;
};

}  // namespace hm::analysis
