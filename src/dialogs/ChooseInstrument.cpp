#include "dialogs/ChooseInstrument.h"

#include "screen/MainPanelControls.h"

namespace hm::dialogs {

namespace ctl = screen::ctl;

void ClearInstrumentInfo(mainroutine::Ctx& ctx) {
    panel::Panel& p = ctx.panel;
    p.set(ctl::SerialNoOlderFw, std::string());
    p.set(ctl::CalDate, std::string());
    p.set(ctl::Info, std::string());
    p.set(ctl::OlderFw, false);
    // As the message box's own "Close" does: "Message (T-1)" keeps its text.
    p.setVisible(ctl::Close.label, false);
    p.setVisible(ctl::Message.label, false);
}

mainroutine::StateQueue ReopenInstrument() { return {mainroutine::UIState::Close, mainroutine::UIState::Open}; }

}  // namespace hm::dialogs
