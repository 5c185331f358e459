#pragma once
// The main window's start values once the settings records are in place: the
// run-time state is reset, the stored display choices are shown, and every
// control that needs an initialised instrument is disabled and greyed until an
// instrument has been initialised.
#include <cstdint>

#include "mainroutine/MainContext.h"

namespace hm::screen {

// Clears the stored running maxima of the numeric displays. They belong to the
// measuring layer above this one, so the caller hands the routine in.
using ResetMaxValuesRoutine = void (*)(mainroutine::MainContext& ctx);

// Reads "ZorvixConfig" (its Units) and "UIFConfig" and writes the start values
// page by page; the writes to "Ending block" and "Starting block" raise their
// value-change events. `resetMaxValues` runs once the "Max" buttons are off.
// No block is on hand afterwards (one measured under other settings is let
// go) and no reading shows (BlockOnHand.h). Asks for no states.
void InitUIFromConfig(mainroutine::MainContext& ctx, ResetMaxValuesRoutine resetMaxValues);

// The axis indicators are shown: true unless the display type is a spectrum (3 to 6).
bool InitFftFlag(uint16_t displayType);

struct InitialDisplayFlags {
    bool samplePlot = false;             // raw: 0 and above 6
    bool timePlot = false;               // statistics: 1, 2
    bool xyPlot = false;                 // spectrum: 3 to 6
    uint8_t plotCheckBoxesDisabled = 0;  // 2 (disabled and greyed) for a spectrum
};
InitialDisplayFlags InitDisplayFlags(uint16_t displayType);

struct LampColours {
    uint32_t off = 0;
    uint32_t on = 0;
};
// The "Rate" lamps: black when off, red when on.
LampColours RateLampColours();

}  // namespace hm::screen
