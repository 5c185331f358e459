/*
 * Judges over-range per axis and sets the bar height. With ADC selected both come from Code T-1;
 * otherwise they come from the magnitudes of the last samples against Scale Max.
 */
#include "measure/OverRange.h"

#include <algorithm>
#include <cmath>

#include "measure/AcquireSteps.h"
#include "platform/system/TolerantCompare.h"
#include "screen/MainPanelControls.h"
#include "screen/UnitsChange.h"

namespace hm::measure {

namespace ctl = screen::ctl;

bool OverRangeReported(const panel::Panel& panel) { return panel.get(ctl::CodeT1) == kOverRange; }

bool AxisOverRange(const panel::Panel& panel, double lastSample) {
    if (screen::AdcSelected(panel)) return OverRangeReported(panel);
    return sys::TolerantGreaterOrEqual(std::fabs(lastSample), panel.get(ctl::ScaleMax));
}

double OverRangeBar(const panel::Panel& panel, double lastBx, double lastBy, double lastBz) {
    if (screen::AdcSelected(panel)) return OverRangeReported(panel) ? panel.get(ctl::ScaleMax) : 0.0;
    // Example: last samples Bx -30, By 12, Bz 25 give a bar of 30.
    return std::max(std::max(std::fabs(lastBz), std::fabs(lastBy)), std::fabs(lastBx));
}

}  // namespace hm::measure
