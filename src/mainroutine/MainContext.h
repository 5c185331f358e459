#pragma once
// The main routine's data: its window, the run-time, the instrument I/O and the
// stores that outlive one state case. State cases, handlers and the procedures
// they call take it instead of arguments of their own.
#include <filesystem>
#include <functional>

#include "driver/VisaResource.h"
#include "mainroutine/SettingsRecord.h"
#include "mainroutine/UIState.h"
#include "platform/panel/Panel.h"

namespace hm::mainroutine {

struct MainContext {
    panel::Panel& panel;
    panel::Runtime& runtime;
    driver::DriverIo io;
    const config::SettingsRecord& defaultSettings;
    // The folder of the executable: the settings file and the help pages live there.
    std::filesystem::path executableDir;
    // Told of every state the main loop runs, in order, with the queue that
    // remains behind it (tests watch the passes).
    std::function<void(UIState, const StateQueue&)> passObserver;
    // The previous "UI: Open" failed to open: a further failure waits for the
    // retry chain instead of trying again at once.
    bool openFailedBefore = false;
    // An instrument has been identified since the start: from then on the units
    // rings hold an instrument's own list, and a re-initialisation keeps the
    // selected unit by its name instead of taking the stored index.
    bool instrumentIdentified = false;
    // "UI: Open" is among the pending states (the main loop sets it before each
    // pass): a retry chain will search again, so the idle state asks for no list
    // update of its own.
    bool openPending = false;
};

// The short name state cases, handlers and procedures use.
using Ctx = MainContext;

}  // namespace hm::mainroutine
