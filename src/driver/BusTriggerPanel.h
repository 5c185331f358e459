#pragma once
// The bus-trigger dialog's panel: its controls, their places and looks.
#include <cstdint>
#include <memory>
#include <string>

#include "driver/VisaResource.h"
#include "platform/panel/ControlId.h"
#include "platform/panel/Panel.h"
#include "platform/system/ErrorRecord.h"

namespace hm::driver::bustrig {

using panel::ControlId;

inline constexpr ControlId<bool> Help{"Help"};
inline constexpr ControlId<bool> Cancel{"Cancel"};
inline constexpr ControlId<bool> HoldIn{"Hold In"};
inline constexpr ControlId<bool> Trigger{"Trigger"};
inline constexpr ControlId<bool> HoldOut{"Hold Out"};
inline constexpr ControlId<uint16_t> Triggers{"Triggers"};
inline constexpr ControlId<uint16_t> NoRequested{"No. requested"};
inline constexpr ControlId<int32_t> TimeoutMs{"Timeout (ms)"};
inline constexpr ControlId<sys::ErrorRecord> ErrorIn{"Error in (no error)"};
inline constexpr ControlId<sys::ErrorRecord> ErrorOut{"Error out"};
inline constexpr ControlId<std::string> VisaResourceIn{"VISA resource"};
inline constexpr ControlId<std::string> DupVisaResource{"Dup VISA resource"};

// Builds the panel with every control at its default; "Cancel", "Trigger" and
// "Help" raise value-change events, in that order.
std::unique_ptr<panel::Panel> BusTriggerPanelData(panel::Runtime& runtime);

}  // namespace hm::driver::bustrig
