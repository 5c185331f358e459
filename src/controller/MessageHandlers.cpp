#include "controller/IdleHandlers.h"
#include "screen/MainPanelControls.h"

namespace hm::controller {

namespace ctl = screen::ctl;

// The box's "CLOSE" button hides it but keeps the text it showed, so the same
// text asked for again (a retry once a second) does not pop up again.
StateQueue OnClose(Ctx& ctx, const panel::Event&) {
    ctx.panel.set(ctl::Close, false);
    ctx.panel.setVisible(ctl::Close.label, false);
    ctx.panel.setVisible(ctl::Message.label, false);
    return SMEmptyState();
}

StateQueue OnKeyboard(Ctx&, const panel::Event&) { return {UIState::FullScreen}; }

}  // namespace hm::controller
