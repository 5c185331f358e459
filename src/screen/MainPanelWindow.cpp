#include "screen/MainPanelWindow.h"

namespace hm::screen {

const std::vector<std::string>& MainPanelEventLabels() {
    static const std::vector<std::string> labels = {
        "Close",           "Tab Control",     "Hold Num",          "Hold Plot",
        "Hold File",       "Hold Setup",      "Units Num",         "Units Plot",
        "Units File",      "Units Setup",     "Display Type Num",  "Display Type Plot",
        "3D Ref Axis",     "Target Frequency", "B Plot",           "Bx Plot",
        "By Plot",         "Bz Plot",         "Set Record file",   "Record comment",
        "Record",          "Starting block slide", "Starting block", "Ending block slide",
        "Ending block",    "Playback Delay",  "Review",            "Serial no.",
        "Setup Measure",   "Setup Alarm",     "Range",             "Offset",
        "Settings Save",   "Settings Recall", "Settings Reset",    "Keyboard",
        "Help",            "Stop",
    };
    return labels;
}

sys::ErrorRecord MainPanelWindow(panel::Panel& mainPanel) {
    for (const auto& label : MainPanelEventLabels())
        if (!mainPanel.has(label))
            return sys::ErrorRecord{true, 1, "MainPanelWindow: no control \"" + label + "\" to register"};
    mainPanel.registerEvents(MainPanelEventLabels());
    return {};
}

}  // namespace hm::screen
