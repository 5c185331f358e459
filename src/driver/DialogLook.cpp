/*
 * Builds dialog push buttons with the shared font size, centred black text and grey off and on
 * colours.
 */
#include "driver/DialogLook.h"

namespace hm::driver::look {

panel::Control& DialogButton(panel::Panel& p, const panel::ControlId<bool>& id, std::string text, panel::Rect box) {
    panel::Control& c = p.add(id, panel::Kind::Button, false);
    c.buttonText = std::move(text);
    c.rect = box;
    c.font = panel::Font{kDialogFontSize, false, {}};
    c.textAlign = panel::Align::Centre;
    c.textColour = panel::kBlack;
    c.offColour = kButtonOff;
    c.onColour = kButtonOn;
    return c;
}

}  // namespace hm::driver::look
