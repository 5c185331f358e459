#pragma once
// Builds the main panel: every control with its label, caption, kind, type,
// default and ring items, in panel order, and the three record controls with
// their panel defaults. Releasing the panel is its destructor.
#include <memory>
#include <string>
#include <vector>

#include "platform/panel/Panel.h"

namespace hm::screen {

std::unique_ptr<panel::Panel> MainPanelData(panel::Runtime& runtime);

// Item texts the units rings hold until the instrument's own list replaces them.
std::vector<std::string> DefaultUnitItems(bool fileSpelling);
// Item texts of "Display Type Num" and "Display Type Plot".
const std::vector<std::string>& DisplayTypeItems();

}  // namespace hm::screen
