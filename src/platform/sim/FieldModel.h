#pragma once
// The probe's readings: the room's field turned into the probe's own axes (the
// inverse of the calibration matrix, so that the application's rotation
// correction gives the room's field back), plus one tone, the probe's offset
// and white noise. The noise of a reading depends only on the seed and the
// reading's running number, so a run repeats exactly.
#include <array>
#include <cstdint>

#include "platform/sim/InstrumentConfig.h"

namespace hm::sim {

class FieldModel {
  public:
    FieldModel(const ProbeField& field, const std::array<double, 9>& rotation);

    // The reading of sample `index` taken at instrument time `timeNs` as the mean
    // of `averages` conversions, in microtesla along the probe's axes.
    std::array<double, 3> reading(int64_t timeNs, uint64_t index, int averages) const;

    // :CAL:INIT removes the offset; :CAL:ZER gives it back.
    void nullOffset() { offsetNulled_ = true; }
    void restoreOffset() { offsetNulled_ = false; }
    bool offsetNulled() const { return offsetNulled_; }

    // The largest value any axis reaches, with a margin for the noise: what the
    // automatic range must hold.
    double peakMagnitude() const;

    const ProbeField& field() const { return field_; }

  private:
    ProbeField field_;
    std::array<double, 9> inverse_{};
    bool offsetNulled_ = false;
};

}  // namespace hm::sim
