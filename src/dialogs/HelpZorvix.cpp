#include "dialogs/HelpZorvix.h"

#include <memory>

#include "dialogs/HelpFile.h"
#include "dialogs/HelpPanel.h"
#include "platform/panel/Panel.h"

namespace hm::dialogs {

namespace {

// Waits for "OK": each change is set back at once, and a press ends the wait.
// Stop (a window closed through the platform) and a failure of the run-time end
// it too.
void HelpWaitOk(panel::Panel& p) {
    panel::Runtime& runtime = p.runtime();
    for (;;) {
        const panel::Event e = p.waitForEvent(-1);
        if (e.type == panel::Event::Type::Stop || runtime.internalFailure()) return;
        if (e.type != panel::Event::Type::ValueChange || e.label != help::Ok.label) continue;
        const bool* before = panel::ValueAs<bool>(e.oldValue);
        p.set(help::Ok, before != nullptr && *before);
        if (panel::NewBoolValue(e)) return;
    }
}

}  // namespace

sys::ErrorRecord HelpZorvix(panel::Runtime& runtime, const std::filesystem::path& exeDir, int32_t page) {
    std::unique_ptr<panel::Panel> panelPtr = help::HelpPanelData(runtime);
    panel::Panel& p = *panelPtr;
    p.set(help::HelpSelector, page);

    // HelpShowText: the page is found and read before the window shows it.
    const HelpFilePathResult file = HelpFilePath(exeDir, p.get(help::HelpSelector));
    const HelpTextResult shown = ReadHelpText(file.path, file.error);
    p.set(help::ErrorOut, shown.error);
    p.set(help::HelpText, shown.error.status ? std::string{} : shown.text);

    runtime.openWindow(p);
    // Unlike the setup dialogs, the help dialog hides the keyboard button too.
    runtime.services().pdaFullScreen(false, false, true);
    HelpWaitOk(p);

    const sys::ErrorRecord error = p.get(help::ErrorOut);
    runtime.closeWindow(p);
    return error;
}

}  // namespace hm::dialogs
