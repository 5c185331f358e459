#pragma once
// The main window's "Setup Measure" button: the instrument setup dialog on the
// configuration in use, and its result taken into the main window.
#include "mainroutine/MainContext.h"

namespace hm::dialogs {

// On a press (`newValue` true): "Setup Measure" goes back to false, the dialog
// opens on "ZorvixConfig" and "VISA resource", and once it has closed
// "ZorvixConfig" := the record it gives back (after "Cancel" the same record),
// "Hold" := not its TrigContinuous, "error out" := its error, and "t0" := the
// time origin the instrument took when "OK" applied the record. Asks for
// [UI: Flush SM, UI: Zorvix Error] on an error, else [UI: Clear Plot,
// UI: Full screen]. A release (`newValue` false) opens nothing and asks for
// nothing; so does the main window closed through the platform while the
// dialog was open, which leaves the main window's controls as they were.
mainroutine::StateQueue EditInstrumentSettings(mainroutine::Ctx& ctx, bool newValue);

}  // namespace hm::dialogs
