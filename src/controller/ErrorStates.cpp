#include "controller/IdleTimeouts.h"
#include "controller/StateCases.h"
#include "driver/Reset.h"
#include "driver/VisaServices.h"
#include "driver/WriteAndRead.h"
#include "platform/visa/Visa.h"
#include "screen/InstrumentControls.h"
#include "screen/MainPanelControls.h"
#include "screen/MessageBox.h"

namespace hm::controller {

namespace ctl = screen::ctl;

namespace {
constexpr uint32_t kSleepTimeoutMs = 5000;
}  // namespace

StateQueue UIZorvixError(Ctx& ctx) {
    panel::Panel& p = ctx.panel;
    p.set(ctl::Failed, true);
    p.set(ctl::Timeout, kRetryTimeoutMs);
    p.set(ctl::Message, screen::kIoErrorPrefix + screen::ErrorCodeText(p.get(ctl::ErrorOut)));
    return {UIState::Message, UIState::Close, UIState::Idle, UIState::Open};
}

StateQueue UINoInstrument(Ctx& ctx) {
    panel::Panel& p = ctx.panel;
    // The search that found nothing left its error in "error out": the VISA
    // layer's library-missing status when no VISA library could be loaded.
    const sys::ErrorRecord searched = p.get(ctl::ErrorOut);
    const bool libraryMissing = searched.status && searched.code == visa::kErrorLibraryNotFound;
    p.set(ctl::Message, screen::NoInstrumentText(libraryMissing));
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

StateQueue UIClose(Ctx& ctx) {
    panel::Panel& p = ctx.panel;
    p.set(ctl::Timeout, kRetryTimeoutMs);
    // Reset, sleep and close form one chain: a failure skips the rest, so a
    // session whose reset failed stays open for the next "UI: Open" to reuse.
    const driver::ResetResult reset = driver::Reset(ctx.io, {}, p.get(ctl::VisaResource));
    const driver::WriteAndReadResult sleep = driver::WriteAndRead(ctx.io, driver::kDefaultNumBytes, kSleepTimeoutMs,
                                                                  reset.errorOut, ":SYST:SLEE", reset.dupVisaResource);
    const driver::VisaResult closed = driver::VisaClose(ctx.io, sleep.errorOut, sleep.dupVisaResource);
    // A session whose probe was pulled out can never be used again, and the next
    // "UI: Open" opens a new one: close it anyway, or every unplug would leave
    // one session behind. The chain's first error stays the one reported.
    if (closed.errorOut.status && closed.errorOut.code == visa::kErrorConnectionLost)
        driver::VisaClose(ctx.io, sys::ClearErrors(), sleep.dupVisaResource);
    p.set(ctl::ErrorOut, closed.errorOut);
    screen::SetDisabled(ctx, screen::kClosedInstrumentControls, screen::kDisabledGreyed);
    return SMEmptyState();
}

}  // namespace hm::controller
