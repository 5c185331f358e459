#pragma once
// Another probe chosen in the "Serial no." ring: what was shown about the one in
// use is wiped, and the instrument is closed and opened again by serial number.
#include "mainroutine/MainContext.h"

namespace hm::dialogs {

// "Serial no Older fw", "Cal date" and "Info" := ""; "Older fw" := false; the
// message box ("Close" and "Message") hidden. The older-firmware warning is so
// shown again for the chosen probe, even if it was acknowledged before.
void ClearInstrumentInfo(mainroutine::Ctx& ctx);

// [UI: Close, UI: Open]: the session in use is closed and "UI: Open" opens the
// instrument that UIFConfig's serial number names (the first one found when that
// probe is gone).
mainroutine::StateQueue ReopenInstrument();

}  // namespace hm::dialogs
