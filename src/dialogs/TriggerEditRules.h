#pragma once
// The instrument setup dialog's edit rules on its panel: each edit of a timing
// input rewrites the others so that rate = 1 / period and block rate = rate /
// size, and the trigger mode sets the ranges and enabled states.
//
// The rules' own writes raise value-change events like the user's edits; the
// returned "RippleCount" is the number of those events still to come, and an
// edit rule that is given a count above 0 only counts the event down.
#include <cstdint>
#include <optional>

#include "dialogs/TriggerRules.h"
#include "platform/panel/Panel.h"

namespace hm::dialogs {

// Each writes "Block Rate", "Period (s)", "Timer Rate" (3 events).
uint16_t PeriodEdited(panel::Panel& p, double newPeriod, uint16_t rippleCount);
uint16_t TimerRateEdited(panel::Panel& p, double newRate, uint16_t rippleCount);
// Writes "Block Rate" (1 event).
uint16_t SizeEdited(panel::Panel& p, uint16_t newSize, uint16_t rippleCount);
// Writes "Block Rate", then "Size" (2 events).
uint16_t BlockRateEdited(panel::Panel& p, double newBlockRate, uint16_t rippleCount);

// The enabled states, ranges and (for "Immediate") values of the item's mode,
// without events. An index that names no item changes nothing.
void TriggerModeLimits(panel::Panel& p, uint16_t item);
// With "Immediate" chosen: the greyed period and rate := the probe's own
// spacing for the "Averaging" shown and its rate (ImmediateTimingFor), and the
// block rate they give with "Size", without events. Any other item changes
// nothing.
void ShowImmediateTiming(panel::Panel& p);
// The enabled states at the start, without events, and the item they choose;
// a source beyond "BUS" changes nothing and chooses none.
std::optional<TriggerItem> TriggerModeInit(panel::Panel& p, uint16_t trigSource, bool trigContinuous);

}  // namespace hm::dialogs
