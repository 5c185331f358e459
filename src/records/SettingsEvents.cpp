/*
 * Handles the three settings buttons. Each handler puts its button back, and Recall and Save build
 * their dialog with SettingsFileDialog. A chosen path is stored in "Settings File path" only after
 * its checks pass, so a refused choice keeps the earlier path. A refusal queues just "UI:
 * Message".
 */
#include "records/SettingsEvents.h"

#include <string>

#include "platform/system/Paths.h"
#include "screen/MainPanelControls.h"

namespace hm::records {

namespace ctl = screen::ctl;
using mainroutine::StateQueue;
using mainroutine::UIState;

namespace {

sys::FileDialogRequest SettingsFileDialog(std::string defaultName) {
    sys::FileDialogRequest r;
    r.startFolder = sys::DocumentsDir();
    r.defaultName = std::move(defaultName);
    r.pattern = "*.set";
    r.description = "Zorvix settings files";
    r.title = "Settings file name";
    return r;
}

// Queues only "UI: Message", with no full-screen state after it.
StateQueue Refused(panel::Panel& p, const char* text) {
    p.set(ctl::Message, std::string(text));
    return {UIState::Message};
}

}  // namespace

sys::FileDialogRequest RecallFileDialogRequest() { return SettingsFileDialog({}); }

sys::FileDialogRequest SaveAsFileDialogRequest() { return SettingsFileDialog("Zorvix_Settings.set"); }

StateQueue ResetSettings(mainroutine::MainContext& ctx, bool newValue) {
    panel::Panel& p = ctx.panel;
    if (newValue) {
        p.set(ctl::SettingsReset, false);
        // A copy, so the defaults held in the context stay unchanged.
        config::UIFConfig uif = ctx.defaultSettings.uifConfig;
        // The serial number comes from the panel's selected item text, so the instrument in use
        // survives the reset.
        uif.SerialNumber = p.itemText(ctl::SerialNo.label);
        p.set(ctl::UIFConfig, uif);
        p.set(ctl::AlarmConfig, ctx.defaultSettings.alarmConfig);
        p.set(ctl::ZorvixConfig, ctx.defaultSettings.zorvixConfig);
    }
    return {UIState::FlushSM, UIState::Close, UIState::InitVariables, UIState::Open};
}

StateQueue RecallSettings(mainroutine::MainContext& ctx, bool newValue) {
    if (!newValue) return {};
    panel::Panel& p = ctx.panel;
    p.set(ctl::SettingsRecall, false);
    const sys::FileDialogResult chosen = ctx.runtime.services().openFileDialog(RecallFileDialogRequest());
    // Recall needs an existing file, while Save (below) does not, since the save dialog may name a
    // new one.
    if (chosen.cancelled || chosen.error.status || !chosen.exists) return Refused(p, kDidNotChangeSettings);
    p.set(ctl::SettingsFilePath, chosen.path.string());
    return {UIState::FlushSM, UIState::Close, UIState::ReadSettings, UIState::InitVariables, UIState::Open};
}

StateQueue SaveSettingsAs(mainroutine::MainContext& ctx, bool newValue) {
    if (!newValue) return {};
    panel::Panel& p = ctx.panel;
    p.set(ctl::SettingsSave, false);
    const sys::FileDialogResult chosen = ctx.runtime.services().saveFileDialog(SaveAsFileDialogRequest());
    if (chosen.cancelled || chosen.error.status) return Refused(p, kDidNotSaveSettings);
    p.set(ctl::SettingsFilePath, chosen.path.string());
    return {UIState::SaveSettings, UIState::FullScreen};
}

}  // namespace hm::records
