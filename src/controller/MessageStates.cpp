/*
 * Show and hide the message box; "MessageT1" keeps the last text shown, so a repeated request does
 * not pop up again.
 */
#include "controller/StateCases.h"
#include "screen/MainPanelControls.h"
#include "screen/MessageBox.h"

namespace hm::controller {

namespace ctl = screen::ctl;

StateQueue UIMessage(Ctx& ctx) {
    const std::string shown = ctx.panel.get(ctl::MessageT1);
    const std::string text = ctx.panel.get(ctl::Message);
    screen::ShowMessage(ctx, shown != text);
    ctx.panel.set(ctl::MessageT1, text);
    return SMEmptyState();
}

StateQueue UICloseMessage(Ctx& ctx) {
    // Clearing the kept text lets the same message pop up again the next time it is asked for.
    ctx.panel.set(ctl::MessageT1, std::string());
    ctx.panel.setVisible(ctl::Close.label, false);
    ctx.panel.setVisible(ctl::Message.label, false);
    return SMEmptyState();
}

}  // namespace hm::controller
