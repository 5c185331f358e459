#pragma once
// The controls that need a usable instrument: greyed while there is none and
// enabled again by a successful initialisation.
#include <array>
#include <initializer_list>
#include <string_view>

#include "mainroutine/MainContext.h"

namespace hm::screen {

using panel::kDisabledGreyed;
using panel::kEnabled;

// Greyed by "UI: No Instrument", "UI: Older Firmware" and "UI: Failed to Initialize".
inline constexpr std::array<std::string_view, 19> kInstrumentControls = {
    "Record",
    "Units Num",
    "Units Plot",
    "Units File",
    "Units Setup",
    "Hold Num",
    "Hold Plot",
    "Hold File",
    "Hold Setup",
    "Ending block",
    "Starting block",
    "Ending block slide",
    "Starting block slide",
    "Playback Delay",
    "Review",
    "Setup Alarm",
    "Setup Measure",
    "Range",
    "Offset",
};

// Greyed by "UI: Close"; the units rings and Hold buttons of the other pages stay.
inline constexpr std::array<std::string_view, 13> kClosedInstrumentControls = {
    "Record",         "Ending block",  "Starting block", "Ending block slide", "Starting block slide",
    "Playback Delay", "Review",        "Units Setup",    "Hold Setup",         "Setup Alarm",
    "Range",          "Setup Measure", "Offset",
};

// Enabled together when a recording file is usable.
inline constexpr std::array<std::string_view, 7> kRecordControls = {
    "Record",         "Ending block", "Starting block",       "Ending block slide",
    "Playback Delay", "Review",       "Starting block slide",
};

// Enabled by a successful initialisation.
inline constexpr std::array<std::string_view, 12> kInitInstrumentControls = {
    "Hold Plot",   "Units Num", "Units Plot", "Units File", "Units Setup",   "Hold Setup",
    "Setup Alarm", "Hold File", "Hold Num",   "Range",      "Setup Measure", "Offset",
};

template <class Labels>
void SetDisabled(panel::Panel& panel, const Labels& labels, uint8_t state) {
    for (std::string_view label : labels) panel.setDisabled(label, state);
}
inline void SetDisabled(panel::Panel& panel, std::initializer_list<std::string_view> labels, uint8_t state) {
    for (std::string_view label : labels) panel.setDisabled(label, state);
}
template <size_t N>
void SetDisabled(mainroutine::MainContext& ctx, const std::array<std::string_view, N>& labels, uint8_t state) {
    SetDisabled(ctx.panel, labels, state);
}

}  // namespace hm::screen
