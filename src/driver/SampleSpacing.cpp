/*
 * Derives the time between samples from the averaging count, trigger source and trigger period.
 */
#include "driver/SampleSpacing.h"

#include <algorithm>

namespace hm::config {

// For example, an avgCount of 0 or 1 gives 0.0001465 s, and 4 gives 0.000586 s.
double AveragedSampleSeconds(uint16_t avgCount) { return kConversionSeconds * std::max<uint16_t>(avgCount, 1); }

double SampleSpacing(const ZorvixConfig& cfg) {
    const double sample = AveragedSampleSeconds(cfg.AvgCount);
    switch (TrigSourceOf(cfg.TrigSource).value_or(TrigSource::TIMer)) {
        case TrigSource::IMMediate: return sample;
        case TrigSource::BUS: return cfg.TrigPeriod;
        case TrigSource::TIMer: break;
    }
    // For the timer the larger value wins: a period of 0.0002 s with avgCount 4 gives 0.000586 s.
    return std::max(cfg.TrigPeriod, sample);
}

}  // namespace hm::config
