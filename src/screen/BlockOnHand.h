#pragma once
// The block on hand: the arrays that "UI: Measure" or "UI: Replay" left in the
// block controls for "UI: Plot", which every change of display type or unit
// shows again. A change into or out of "ADC" and new settings let it go: then
// nothing is on hand, and the readings show as absent ("NaN") instead of
// numbers computed for another display type or unit.
#include <cstdint>

#include "platform/panel/Panel.h"

namespace hm::screen {

// Whether any of the four block arrays holds a sample.
bool HoldsBlock(const panel::Panel& panel);

// Moves with every write of the block arrays, which a measured or replayed
// block always writes (a measuring pass cut short before its fetch writes
// none): equal values mean the same block.
uint64_t BlockRevision(const panel::Panel& panel);

// The four block arrays emptied.
void LetGoOfBlock(panel::Panel& panel);

// The histories of "Sample plot" and "Time Plot" cleared.
void ClearWaveformCharts(panel::Panel& panel);

// No reading: the field indicators and the spectrum's peak indicators show
// "NaN", and the three charts are emptied.
void ShowNoReading(panel::Panel& panel);

}  // namespace hm::screen
