#pragma once
// The colours of the field indicators: red on black as the window builds them,
// black on orange while the watched alarm channel is in alarm, black on red
// while an axis is over range. "UI: Alarm" and "UI: OverRange" recolour through
// these routines.
#include <array>
#include <cstdint>
#include <string_view>

#include "mainroutine/DisplayRecords.h"
#include "platform/panel/Panel.h"

namespace hm::screen {

struct ColourPair {
    uint32_t text = 0;
    uint32_t background = 0;
    bool operator==(const ColourPair&) const = default;
};

inline constexpr ColourPair kNormalColours{0x0000FF, 0x000000};     // red on black
inline constexpr ColourPair kAlarmColours{0x000000, 0x0099FF};      // black on orange
inline constexpr ColourPair kOverRangeColours{0x000000, 0x0000FF};  // black on red

// The indicators of each alarm channel ("B", "Bx", "By", "Bz"), in the order
// they are written.
inline constexpr std::array<std::string_view, 4> kBIndicators = {"B (File)", "B (Setup)", "B (Plot)", "B (Num)"};

// The selection of the alarm group the display type watches: "sDev" for 1,
// "P-P" for 2, "Raw" for every other type (the spectrum types included).
uint16_t AlarmGroupSelect(uint16_t displayType, const config::AlarmConfig& settings);

// Colours the indicators of one alarm channel (1 "B", 2 "Bx", 3 "By", 4 "Bz");
// any other selection colours nothing. Text colour first, then background.
void AlarmColours(panel::Panel& panel, uint16_t selection, ColourPair colours);

// With `changed` set: the channel the display type's alarm group watches gets
// the alarm colours while `alarm` is set, the normal ones otherwise; every other
// channel shows what it is now, over range or normal, so that no indicator
// keeps the alarm colours of a group no longer watched. Without: nothing.
// Reads "AlarmConfig", "Display Type Plot" and the over-range flags. Gives `alarm`.
bool ShowAlarm(panel::Panel& panel, bool changed, bool alarm);

// The alarm group a display type watches: 1 "sDev", 2 "P-P", 0 "Raw" for every
// other type (the spectrum types included).
uint16_t WatchedAlarmGroup(uint16_t displayType);

// For every change that turns an alarm group off or watches another group: no
// indicator keeps the colours of an alarm no longer tested. Each channel shows
// what it is now, over range or normal; "Alarm?" and "Alarm? T-1" := false, so
// that the next alarm test of the group watched paints its result afresh.
void ClearAlarmColours(panel::Panel& panel);

// The colour number the over-range highlighting paints with (red).
uint32_t HighlightColourInit();

// With `changed` set, the four "B" indicators get the over-range colours when
// `over`, else the normal ones.
void HighlightB(panel::Panel& panel, bool changed, bool over);
// The same for one axis indicator; each gives `over` back.
bool HighlightBz(panel::Panel& panel, bool changed, bool over);
bool HighlightBy(panel::Panel& panel, bool changed, bool over);
bool HighlightBx(panel::Panel& panel, bool changed, bool over);

}  // namespace hm::screen
