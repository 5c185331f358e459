#pragma once
// The settings buttons of the "Setup" page: "Settings Save" (a copy of the
// settings into a file of the user's choice), "Settings Recall" (the settings
// of such a file applied) and "Settings Reset" (the defaults, keeping the
// instrument in use). The file work itself is done by the queued states
// "UI: Save Settings" and "UI: Read Settings".
#include "mainroutine/MainContext.h"
#include "mainroutine/UIState.h"
#include "platform/system/UserServices.h"

namespace hm::records {

inline constexpr const char* kDidNotSaveSettings = "Did not save settings";
inline constexpr const char* kDidNotChangeSettings = "Did not change settings";

// The dialogs' settings: pattern "*.set", description "Zorvix settings files",
// title "Settings file name", starting in the user's documents folder; the save
// dialog offers the name "Zorvix_Settings.set".
sys::FileDialogRequest RecallFileDialogRequest();
sys::FileDialogRequest SaveAsFileDialogRequest();

// "Settings Reset" (any new value): a press puts the button back and makes the
// three records those of the defaults, except that `Serial number` keeps the
// selected "Serial no." item ("" beyond its items); no file is touched. The
// request closes the session in use before the instrument is searched and
// opened again with the new records: [ "UI: Flush SM", "UI: Close",
// "UI: Init variables", "UI: Open" ].
mainroutine::StateQueue ResetSettings(mainroutine::MainContext& ctx, bool newValue);

// "Settings Recall": a press puts the button back and asks for a settings file
// with the open dialog. Cancelled, failed or no file there: "Did not change
// settings" and [ "UI: Message" ]. Otherwise "Settings File path" := the file
// and [ "UI: Flush SM", "UI: Close", "UI: Read Settings", "UI: Init variables",
// "UI: Open" ]: the session in use is closed first, since the file may name
// another instrument. A release: the empty request.
mainroutine::StateQueue RecallSettings(mainroutine::MainContext& ctx, bool newValue);

// "Settings Save": a press puts the button back and asks for a file name with
// the save dialog. Cancelled or failed: "Did not save settings" and
// [ "UI: Message" ]. Otherwise "Settings File path" := the file and
// [ "UI: Save Settings", "UI: Full screen" ]. A release: the empty request.
mainroutine::StateQueue SaveSettingsAs(mainroutine::MainContext& ctx, bool newValue);

}  // namespace hm::records
