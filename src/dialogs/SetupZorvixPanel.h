#pragma once
// The instrument setup dialog's panel: its controls, their defaults, ranges,
// places and looks, and the events it raises.
#include <cstdint>
#include <memory>
#include <string>

#include "driver/VisaResource.h"
#include "driver/ZorvixConfigRecord.h"
#include "platform/panel/ControlId.h"
#include "platform/panel/Panel.h"
#include "platform/system/ErrorRecord.h"

namespace hm::dialogs::setupzorvix {

using panel::ControlId;

inline constexpr ControlId<double> Period{"Period (s)"};
inline constexpr ControlId<double> TimerRate{"Timer Rate"};
inline constexpr ControlId<uint16_t> Size{"Size"};
inline constexpr ControlId<double> BlockRate{"Block Rate"};
inline constexpr ControlId<uint32_t> TimeoutMs{"Timeout (ms)"};
inline constexpr ControlId<uint16_t> Averaging{"Averaging"};
inline constexpr ControlId<uint16_t> Trigger{"Trigger"};          // item index, TriggerItem
inline constexpr ControlId<uint16_t> Compression{"Compression"};  // item index = the record's Compression
inline constexpr ControlId<bool> Help{"Help"};
inline constexpr ControlId<bool> Cancel{"Cancel"};
inline constexpr ControlId<bool> OK{"OK"};

// Not shown.
inline constexpr ControlId<config::ZorvixConfig> ConfigIn{"ZorvixConfig In"};
inline constexpr ControlId<config::ZorvixConfig> ConfigOut{"ZorvixConfig Out"};
inline constexpr ControlId<sys::ErrorRecord> ErrorIn{"Error in (no error)"};
inline constexpr ControlId<sys::ErrorRecord> ErrorOut{"Error out"};
inline constexpr ControlId<std::string> VisaResourceIn{"VISA resource"};
inline constexpr ControlId<std::string> DupVisaResource{"Dup VISA resource"};
// Value-change events raised by the dialog's own writes that are still to be ignored.
inline constexpr ControlId<uint16_t> RippleCount{"RippleCount"};

// The block size's limits; the rules never change them.
inline constexpr uint16_t kSizeMin = 1;
inline constexpr uint16_t kSizeMax = config::kTrigCountMax;

// The record both "ZorvixConfig" controls hold before an input is copied in.
config::ZorvixConfig DefaultDialogRecord();

// Builds the panel with every control at its default; "Trigger", "Period (s)",
// "Timer Rate", "Size", "Block Rate", "OK", "Cancel" and "Help" raise
// value-change events, in that order.
std::unique_ptr<panel::Panel> SetupZorvixPanelData(panel::Runtime& runtime);

}  // namespace hm::dialogs::setupzorvix
