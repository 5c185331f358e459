#pragma once
// The controls that need a usable instrument: greyed while there is none and
// enabled again by a successful initialisation.
#include <array>
#include <string_view>

#include "screen/MainContext.h"

namespace hm::screen {

inline constexpr uint8_t kEnabled = 0;
inline constexpr uint8_t kDisabledGreyed = 2;

// Greyed by "UI: No Instrument", "UI: Older Firmware" and "UI: Failed to Initialize".
inline constexpr std::array<std::string_view, 19> kInstrumentControls = {
    "Record",          "Units Num",          "Units Plot",           "Units File",     "Units Setup",
    "Hold Num",        "Hold Plot",          "Hold File",            "Hold Setup",     "Ending block",
    "Starting block",  "Ending block slide", "Starting block slide", "Playback Delay", "Review",
    "Setup Alarm",     "Setup Measure",      "Range",                "Offset",
};

// Greyed by "UI: Close"; the units rings and Hold buttons of the other pages stay.
inline constexpr std::array<std::string_view, 13> kClosedInstrumentControls = {
    "Record",        "Ending block", "Starting block", "Ending block slide", "Starting block slide",
    "Playback Delay", "Review",      "Units Setup",    "Hold Setup",         "Setup Alarm",
    "Range",         "Setup Measure", "Offset",
};

// Enabled together when a recording file is usable.
inline constexpr std::array<std::string_view, 7> kRecordControls = {
    "Record", "Ending block", "Starting block", "Ending block slide", "Playback Delay", "Review",
    "Starting block slide",
};

// Enabled by a successful initialisation.
inline constexpr std::array<std::string_view, 12> kInitInstrumentControls = {
    "Hold Plot", "Units Num", "Units Plot", "Units File", "Units Setup", "Hold Setup",
    "Setup Alarm", "Hold File", "Hold Num", "Range", "Setup Measure", "Offset",
};

template <size_t N>
void SetDisabled(MainContext& ctx, const std::array<std::string_view, N>& labels, uint8_t state) {
    for (auto label : labels) ctx.panel.setDisabled(label, state);
}

}  // namespace hm::screen
