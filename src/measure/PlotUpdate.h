#pragma once
// What the two waveform charts receive from a block, in the displayed unit:
// "Time Plot" one point per channel (the block's statistic) at the block's time
// stamp, "Sample plot" the block's samples thinned by "Decimating factor". Each
// chart gets all four channels, B, Bx, By, Bz as plots 0 to 3, whatever the plot
// check boxes show.
#include <array>
#include <span>
#include <vector>

#include "platform/panel/Charts.h"
#include "platform/system/TimeStamp.h"

namespace hm::measure {

// The four values of one block, in plot order: B, Bx, By, Bz.
using FourChannels = std::array<double, 4>;

// `UpdateTimePlot`: appends the four statistics (microtesla) divided by
// `divisor` as one point per plot at `time`.
void UpdateTimePlot(panel::WaveformChartModel& timePlot, const FourChannels& statistics, double divisor,
                    sys::TimeStamp time);

// `UpdateSamplePlot`: decimates B, Bx, By and Bz (microtesla) by `factor` (0 is
// taken as 1) into `rows`, pads the shorter rows with 0.0 to the longest, divides
// by `divisor` and appends the rows' columns in order as successive points. A
// factor larger than the block appends nothing. `rows` keep their capacity from
// block to block.
void UpdateSamplePlot(panel::WaveformChartModel& samplePlot, const std::array<std::span<const double>, 4>& arrays,
                      uint16_t factor, double divisor, std::array<std::vector<double>, 4>& rows);

}  // namespace hm::measure
