#pragma once
// The help dialog's panel: a scrolling text box with the page and "OK".
#include <cstdint>
#include <memory>
#include <string>

#include "platform/panel/ControlId.h"
#include "platform/panel/Panel.h"
#include "platform/system/ErrorRecord.h"

namespace hm::dialogs::help {

using panel::ControlId;

inline constexpr ControlId<std::string> HelpText{"Help text"};
inline constexpr ControlId<bool> Ok{"OK"};
inline constexpr ControlId<int32_t> HelpSelector{"Help selector"};
inline constexpr ControlId<sys::ErrorRecord> ErrorOut{"Error out"};

// The window's title.
inline constexpr const char* kTitle = "HelpZorvix";

// Builds the panel with every control at its default; "OK" is its one event.
std::unique_ptr<panel::Panel> HelpPanelData(panel::Runtime& runtime);

}  // namespace hm::dialogs::help
