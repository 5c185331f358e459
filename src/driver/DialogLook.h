#pragma once
// The look every dialog of the application shares (the setup and help dialogs,
// and the bus-trigger dialog that the driver itself shows): their grey panel,
// the white number boxes, the grey push buttons and the 12-pixel font, and the
// hidden controls that hold a dialog's working values.
#include <cstdint>
#include <string>

#include "platform/panel/Panel.h"

namespace hm::driver::look {

inline constexpr uint32_t kDialogGrey = panel::Rgb(240, 240, 240);
inline constexpr uint32_t kTextBoxGrey = panel::Rgb(210, 210, 210);
inline constexpr uint32_t kBoxWhite = panel::Rgb(250, 250, 250);
inline constexpr uint32_t kButtonOff = panel::Rgb(188, 188, 188);
inline constexpr uint32_t kButtonOn = panel::Rgb(150, 150, 150);
inline constexpr int kDialogFontSize = 12;

// A push button with a centred black text on the dialogs' grey.
panel::Control& DialogButton(panel::Panel& p, const panel::ControlId<bool>& id, std::string text, panel::Rect box);

// A control that holds a working value: hidden, and kept out of the view.
template <class T>
panel::Control& HiddenControl(panel::Panel& p, const panel::ControlId<T>& id, panel::Kind kind, const T& def) {
    panel::Control& c = p.add(id, kind, def);
    c.hiddenState = true;
    c.visible = false;
    return c;
}

}  // namespace hm::driver::look
