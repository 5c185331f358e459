#pragma once
// Clearing the charts: "UI: Clear Plot" empties both chart histories and, in the
// raw display type, chooses the decimation of the sample chart; a counter of the
// points appended since asks for a clear once it reaches 5000. A "Decimating
// factor" of 0 (a non-positive period or count) is taken as 1 wherever it divides.
#include <cstdint>

#include "driver/ZorvixConfigRecord.h"
#include "mainroutine/MainContext.h"
#include "mainroutine/UIState.h"

namespace hm::measure {

inline constexpr uint16_t kClearPlotThreshold = 5000;
// About six seconds of samples across the 190 points of "Sample plot".
inline constexpr double kSampleChartSeconds = 6.0;
inline constexpr double kSampleChartPoints = 190.0;

// The factor the decimation really uses: 0 is taken as 1.
inline uint16_t UsableDecimation(uint16_t factor) { return factor == 0 ? 1 : factor; }

// min(`TrigCount`, ceil((6 / spacing) / 190)), the spacing the probe's own
// (config::SampleSpacing), the second rounded half to even and saturated to 16
// bits (a spacing of 0 gives 65535, a negative one 0).
uint16_t DecimationFactorOf(const config::ZorvixConfig& zc);

// `DecimationFactor`: the X scale of "Sample plot" := 0 to 190 and "Decimating
// factor" := DecimationFactorOf("ZorvixConfig").
void DecimationFactor(mainroutine::MainContext& ctx);

// `ClearPlots` ("UI: Clear Plot"): "Reset Plots PDA" := 0; `DecimationFactor`
// in the display type "Raw" (0) only; then the histories of "Sample plot" and
// "Time Plot" are cleared. Asks for nothing.
void ClearPlots(mainroutine::MainContext& ctx);

// `ReadDecimation`: the counter after one more idle time-out: display type 0
// adds the points one block gives each plot of "Sample plot" (`TrigCount` /
// factor), 1 and 2 one point of "Time Plot", every other type nothing.
uint16_t ReadDecimation(uint16_t count, uint16_t displayType, uint16_t trigCount, uint16_t decimatingFactor);

// `ResetPlotsCheck`: at 5000 points or more [ "UI: Clear Plot" ] and the counter
// unchanged; else the counter advances by `ReadDecimation` and the request is empty.
mainroutine::StateQueue ResetPlotsCheck(mainroutine::MainContext& ctx, uint16_t count);

// `ResetPlotsRequest`, at every idle time-out: `ResetPlotsCheck` on "Reset Plots PDA".
mainroutine::StateQueue ResetPlotsRequest(mainroutine::MainContext& ctx);

}  // namespace hm::measure
