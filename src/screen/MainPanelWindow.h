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

// Puts the main window's looks into the main panel's model: every control's
// rectangle, colours, fonts, captions, the tab strip, the charts' and the
// graph's settings, and the places of the hidden state controls (outside the
// window). Nothing is drawn here; the view renders what the model holds.
void MainPanelLayout(panel::Panel& mainPanel);

// Lays out the main panel and registers its events; an error when a registered
// control is missing.
sys::ErrorRecord MainPanelWindow(panel::Panel& mainPanel);

}  // namespace hm::screen
