#pragma once
// One channel of a measured block as a waveform: its start time, the time
// between samples and the samples.
#include <vector>

#include "platform/system/TimeStamp.h"

namespace hm::measure {

struct ChannelWaveform {
    sys::TimeStamp t0;      // the block's first sample
    double dt = 0.0;        // seconds between samples
    std::vector<double> Y;  // microtesla, or the unit they were divided into
};

}  // namespace hm::measure
