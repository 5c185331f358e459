#pragma once
// Turns the main panel's control model into the main window: places the
// controls, sets their looks and registers the events the idle state waits for.
#include <string>
#include <vector>

#include "platform/panel/Panel.h"
#include "platform/system/ErrorRecord.h"

namespace hm::screen {

// The controls whose value changes the idle state handles, in registration order.
const std::vector<std::string>& MainPanelEventLabels();

// Lays out the main panel and registers its events; an error when a registered
// control is missing.
sys::ErrorRecord MainPanelWindow(panel::Panel& mainPanel);

}  // namespace hm::screen
