/*
 * Turns one block into chart rows in the displayed unit: the time plot gets one divided statistic
 * per channel, and the sample plot gets each channel decimated, padded and divided.
 */
#include "measure/PlotUpdate.h"

#include <algorithm>

#include "measure/PlotReset.h"
#include "platform/analysis/Decimate.h"

namespace hm::measure {

void UpdateTimePlot(panel::WaveformChartModel& timePlot, const FourChannels& statistics, double divisor,
                    sys::TimeStamp time) {
    FourChannels point;
    for (size_t c = 0; c < point.size(); ++c) point[c] = statistics[c] / divisor;
    timePlot.appendRow(point, time);
}

void UpdateSamplePlot(panel::WaveformChartModel& samplePlot, const std::array<std::span<const double>, 4>& arrays,
                      uint16_t factor, double divisor, std::array<std::vector<double>, 4>& rows) {
    const uint16_t f = UsableDecimation(factor);
    size_t longest = 0;
    for (size_t c = 0; c < rows.size(); ++c) {
        analysis::Decimate(arrays[c], f, rows[c]);
        longest = std::max(longest, rows[c].size());
    }
    std::array<std::span<const double>, 4> columns;
    for (size_t c = 0; c < rows.size(); ++c) {
        // Padding to the longest row gives all four columns the same length for appendColumns. For
        // example, rows of 5, 5, 4 and 5 points get one 0.0 appended to the third row before the
        // division.
        rows[c].resize(longest, 0.0);
        for (double& v : rows[c]) v /= divisor;
        columns[c] = rows[c];
    }
    samplePlot.appendColumns(columns);
}

}  // namespace hm::measure
