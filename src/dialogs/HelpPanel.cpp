/*
 * Builds the help window: a scrolling Arial text box for the page and an OK button. It also adds
 * two hidden controls that HelpZorvix fills with the page number and the read error.
 */
#include "dialogs/HelpPanel.h"

#include "driver/DialogLook.h"

namespace hm::dialogs::help {

using namespace driver::look;

using panel::Control;
using panel::Kind;

std::unique_ptr<panel::Panel> HelpPanelData(panel::Runtime& runtime) {
    auto panelPtr = std::make_unique<panel::Panel>(runtime, kTitle);
    panel::Panel& p = *panelPtr;
    p.backgroundColour = kDialogGrey;

    Control& text = p.add(HelpText, Kind::StringDisplay, std::string{});
    text.rect = {8, 13, 226, 271};
    text.font = panel::Font{12, false, "Arial"};
    text.backgroundColour = kTextBoxGrey;
    text.scrollBar = true;

    Control& ok = p.add(Ok, Kind::Button, false);
    ok.buttonText = "OK";
    ok.rect = {192, 296, 42, 18};
    ok.font = panel::Font{12, false, {}};
    ok.offColour = kButtonOff;
    ok.onColour = kButtonOn;

    Control& selector = p.add(HelpSelector, Kind::NumericInput, int32_t{0});
    // Hidden: HelpZorvix sets the page here and reads it back to build the file path.
    selector.hiddenState = true;
    selector.rect = {260, 20, 40, 15};
    Control& error = p.add(ErrorOut, Kind::ErrorRecordKind, sys::ErrorRecord{});
    error.hiddenState = true;
    error.rect = {260, 60, 60, 50};

    // OK is the one control registered for events, and HelpWaitOk ignores every other label in any
    // case.
    p.registerEvents({std::string(Ok.label)});
    p.setCloseButton(std::string(Ok.label));  // closing the window is done reading
    return panelPtr;
}

}  // namespace hm::dialogs::help
