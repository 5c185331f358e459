#pragma once
// Which help page the main window's "Help" button shows.
#include <cstdint>

namespace hm::records {

// The help page of a page of "Tab Control": 1, 2 or 3 for "Plot", "File" and
// "Setup", 0 for "Numeric" and any other value.
int32_t HelpPageForTab(uint16_t tabPage);

}  // namespace hm::records
