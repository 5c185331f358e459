#pragma once
// The main routine's data: its window, the run-time, the instrument I/O and the
// stores that outlive one state case. State cases, handlers and the procedures
// they call take it instead of arguments of their own.
#include <filesystem>
#include <functional>
#include <memory>

#include "driver/StraightenCache.h"
#include "driver/VisaResource.h"
#include "mainroutine/SettingsRecord.h"
#include "mainroutine/UIState.h"
#include "platform/panel/Panel.h"

namespace hm::mainroutine {

// A store that a folder of procedures keeps for the whole run (the measuring
// cycle's analysis plans, work buffers and running maxima; the buffers of
// recording and replay). Its owner makes it at the first use; the main routine
// only holds it, so that it lives exactly as long as the main routine's data
// and every caller of that folder shares it.
struct KeptStore {
    virtual ~KeptStore() = default;
};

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
    // The probe's rotation matrix, read once per instrument by "UI: Measure" and
    // kept for the run.
    driver::StraightenCache straightenCache{};
    // "UI: OverRange" has recoloured the field indicators: the next "UI: Alarm"
    // repaints them from "Alarm?" whether or not the alarm changed.
    bool alarmRepaintPending = false;
    // The measuring cycle's store (measure/MeasureStore.h), made at its first use.
    std::unique_ptr<KeptStore> measureStore{};
    // Recording's and replay's store (records/RecordingStore.h), made at its first use.
    std::unique_ptr<KeptStore> recordingStore{};
};

// The short name state cases, handlers and procedures use.
using Ctx = MainContext;

}  // namespace hm::mainroutine
