#include "controller/StateCases.h"
#include "screen/InstrumentControls.h"
#include "screen/MainPanelControls.h"
#include "screen/MessageBox.h"

namespace hm::controller {

namespace ctl = screen::ctl;

namespace {
constexpr int32_t kRetryTimeoutMs = 1000;
}

StateQueue UIZorvixError(Ctx& ctx) {
    panel::Panel& p = ctx.panel;
    p.set(ctl::Failed, true);
    p.set(ctl::Timeout, kRetryTimeoutMs);
    p.set(ctl::Message, screen::kIoErrorPrefix + screen::ErrorCodeText(p.get(ctl::ErrorOut)));
    return {UIState::Message, UIState::Close, UIState::Idle, UIState::Open};
}

StateQueue UINoInstrument(Ctx& ctx) {
    panel::Panel& p = ctx.panel;
    p.set(ctl::Message, std::string(screen::kNoInstrumentText));
    p.set(ctl::SerialNoOlderFw, std::string());
    p.set(ctl::CalDate, std::string());
    p.set(ctl::Info, std::string());
    p.set(ctl::Failed, true);
    p.set(ctl::Timeout, kRetryTimeoutMs);
    p.set(ctl::Range, uint16_t{0});
    p.set(ctl::OlderFw, false);
    screen::SetDisabled(ctx, screen::kInstrumentControls, screen::kDisabledGreyed);
    return {UIState::Message, UIState::Idle, UIState::Open};
}

StateQueue UIClose(Ctx&) { return SMEmptyState(); }

}  // namespace hm::controller
