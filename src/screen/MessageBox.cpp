/*
 * Builds the status texts that the instrument states put into "Message" and drives the overlay and
 * the platform message box. ShowMessage reveals the overlay only when its caller reports a change.
 * InitializingMessage either clears the older-firmware flag or writes the initialising text, and
 * gives back the states to run next. OlderFirmwareWarning shows the older-firmware text through
 * OlderFirmwareBox and then records the probe's serial number.
 */
#include "screen/MessageBox.h"

#include "platform/system/NumberText.h"
#include "screen/MainPanelControls.h"

#ifndef HM_FIRMWARE_DOWNLOAD_ADDRESS
#define HM_FIRMWARE_DOWNLOAD_ADDRESS "https://firmware.halvexa.example/zorvix"
#endif

namespace hm::screen {

using mainroutine::UIState;

namespace {
// A pause after the platform box so the windows can process their events before the state machine
// goes on.
constexpr uint32_t kAfterBoxWaitMs = 200;
}

std::string FirmwareDownloadAddress() { return HM_FIRMWARE_DOWNLOAD_ADDRESS; }

std::string NoInstrumentText(bool visaLibraryMissing) {
    std::string text = kNoInstrumentText;
    // With the library missing, text "A" becomes "A\nno VISA library: see README", one line
    // further down.
    if (visaLibraryMissing) text += std::string("\n") + kNoVisaLibraryLine;
    return text;
}

std::string OlderFirmwareText() {
    return "Firmware is too old.\nPlease download and install v 3.x or later from\n" + FirmwareDownloadAddress();
}

void ShowMessage(mainroutine::MainContext& ctx, bool changed) {
    if (!changed) return;
    panel::Panel& p = ctx.panel;
    p.set(ctl::Keyboard, false);
    p.setVisible(ctl::Close.label, true);
    // The soft keyboard and its button are put away before "Message" is shown, so they cannot
    // cover the box.
    ctx.runtime.services().pdaFullScreen({.showKeyboard = false, .showKeyboardButton = false, .fullScreen = false});
    p.setVisible(ctl::Message.label, true);
}

mainroutine::StateQueue InitializingMessage(mainroutine::MainContext& ctx, bool olderFw) {
    if (olderFw) {
        ctx.panel.set(ctl::OlderFw, false);
        // This branch writes no text and queues no "UI: Message", so the overlay keeps whatever it
        // showed.
        return {UIState::InitStart};
    }
    ctx.panel.set(ctl::Message, std::string(kInitializingText));
    return {UIState::Message, UIState::InitStart};
}

std::string ErrorCodeText(const sys::ErrorRecord& error) {
    // A code of 5 with source "X" gives "Code 5\n\nX".
    return "Code " + sys::FormatInt(error.code) + "\n\n" + error.source;
}

void OlderFirmwareWarning(mainroutine::MainContext& ctx, bool alreadyWarned, const std::string& serialNumber,
                          const std::string& text) {
    if (alreadyWarned) return;
    OlderFirmwareBox(ctx, text);
    // The serial number is stored only after the box has returned; with alreadyWarned nothing
    // changes, the stored serial included.
    ctx.panel.set(ctl::SerialNoOlderFw, serialNumber);
}

void OlderFirmwareBox(mainroutine::MainContext& ctx, const std::string& text) {
    ctx.runtime.services().messageBox(text);
    ctx.runtime.cooperativeWait(kAfterBoxWaitMs);
}

}  // namespace hm::screen
