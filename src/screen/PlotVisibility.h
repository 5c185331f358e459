#pragma once
// The plot check boxes "B Plot", "Bx Plot", "By Plot" and "Bz Plot" show or
// hide their channel on both waveform charts. The charts receive all four
// channels whatever the boxes say, so a channel ticked again shows its points
// at once.
#include "mainroutine/DisplayRecords.h"
#include "platform/panel/Panel.h"

namespace hm::screen {

// Plot 0 B, 1 Bx, 2 By, 3 Bz of "Sample plot" and "Time Plot" visible as the
// record's four plot enables say; the other plots keep their visibility.
void ApplyPlotVisibility(panel::Panel& panel, const config::UIFConfig& uif);

}  // namespace hm::screen
