#include "controller/StateCases.h"
#include "screen/InstrumentControls.h"
#include "screen/MainPanelControls.h"
#include "screen/MessageBox.h"

namespace hm::controller {

namespace ctl = screen::ctl;

namespace {
constexpr int32_t kInitTimeoutMs = 10;
constexpr int32_t kRetryTimeoutMs = 1000;
}  // namespace

StateQueue UIInitializing(Ctx& ctx) {
    ctx.panel.set(ctl::Timeout, kInitTimeoutMs);
    ctx.panel.set(ctl::Failed, false);
    return screen::InitializingMessage(ctx, ctx.panel.get(ctl::OlderFw));
}

StateQueue UIInitStart(Ctx&) { return SMEmptyState(); }

StateQueue UIInit(Ctx&) { return SMEmptyState(); }

StateQueue UIOlderFirmware(Ctx& ctx) {
    panel::Panel& p = ctx.panel;
    p.set(ctl::Failed, true);
    p.set(ctl::Timeout, kRetryTimeoutMs);
    p.set(ctl::Range, uint16_t{0});
    p.set(ctl::OlderFw, true);
    const std::string serial = p.itemText(ctl::SerialNo.label);
    screen::OlderFirmwareWarning(ctx, serial == p.get(ctl::SerialNoOlderFw), serial, screen::OlderFirmwareText());
    screen::SetDisabled(ctx, screen::kInstrumentControls, screen::kDisabledGreyed);
    return {UIState::Close, UIState::CloseMessage, UIState::Idle, UIState::Open};
}

StateQueue UIFailedToInitialize(Ctx& ctx) {
    panel::Panel& p = ctx.panel;
    p.set(ctl::Message, std::string(screen::kFailedToInitializeText));
    p.set(ctl::Failed, true);
    p.set(ctl::Timeout, kRetryTimeoutMs);
    p.set(ctl::Range, uint16_t{0});
    screen::SetDisabled(ctx, screen::kInstrumentControls, screen::kDisabledGreyed);
    return {UIState::Message, UIState::Idle, UIState::InitStart};
}

}  // namespace hm::controller
