#include "measure/ZeroOffset.h"

#include <string>

#include "driver/CALibration.h"
#include "screen/MainPanelControls.h"

namespace hm::measure {

namespace ctl = screen::ctl;

namespace {

// The box's "CLOSE" is not offered and "Message (T-1)" stays, so the message
// shown before the zeroing is not taken for this one.
void ZeroShowMessage(panel::Panel& p) {
    p.set(ctl::Message, std::string(kZeroOffsetText));
    p.setVisible(ctl::Message.label, true);
    p.setDisabled(ctl::Offset.label, panel::kDisabled);
}

sys::ErrorRecord ZeroCalibrate(mainroutine::MainContext& ctx) {
    panel::Panel& p = ctx.panel;
    const driver::CalibrationResult cal =
        driver::CALibration(ctx.io, {}, p.get(ctl::VisaResource), driver::CalibrationFunction::INITiate);
    p.set(ctl::ErrorOut, cal.errorOut);
    return cal.errorOut;
}

void ZeroRestorePanel(panel::Panel& p) {
    p.setVisible(ctl::Message.label, false);
    p.setDisabled(ctl::Offset.label, panel::kEnabled);
    p.set(ctl::Offset, false);
}

}  // namespace

sys::ErrorRecord ZeroOffset(mainroutine::MainContext& ctx, bool newValue,
                            screen::ResetMaxValuesRoutine resetMaxValues) {
    if (!newValue) return {};
    panel::Panel& p = ctx.panel;
    ZeroShowMessage(p);
    ctx.runtime.cooperativeWait(kZeroOffsetPauseMs);
    // Closed during the pause: the application ends now rather than after the
    // calibration's long time-out.
    const sys::ErrorRecord error = ctx.runtime.stopRequested() ? sys::ErrorRecord{} : ZeroCalibrate(ctx);
    resetMaxValues(ctx);
    ZeroRestorePanel(p);
    return error;
}

}  // namespace hm::measure
