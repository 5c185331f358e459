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

// The application is ending: the main window was closed, or "X" was pressed
// (the press waits, held, until the handler that runs the zeroing ends).
bool EndingAsked(mainroutine::MainContext& ctx) {
    return ctx.runtime.stopRequested() || ctx.panel.pressWaiting(ctl::Stop.label);
}

// The calibration's answer is awaited in short polls that an ending gives up at
// once (a device clear, nothing read); the user's other presses wait until it
// has ended, as the zeroing the user asked for is not cut short by them.
ZeroOffsetResult ZeroCalibrate(mainroutine::MainContext& ctx) {
    panel::Panel& p = ctx.panel;
    const driver::AnswerWait ending{[&p] { return p.pressWaiting(ctl::Stop.label); }};
    const driver::CalibrationResult cal =
        driver::CALibration(ctx.io, {}, p.get(ctl::VisaResource), driver::CalibrationFunction::INITiate, &ending);
    p.set(ctl::ErrorOut, cal.errorOut);
    return {cal.errorOut, cal.end != driver::ExchangeEnd::Done};
}

void ZeroRestorePanel(panel::Panel& p) {
    p.setVisible(ctl::Message.label, false);
    p.setDisabled(ctl::Offset.label, panel::kEnabled);
    p.set(ctl::Offset, false);
}

}  // namespace

ZeroOffsetResult ZeroOffset(mainroutine::MainContext& ctx, bool newValue,
                            screen::ResetMaxValuesRoutine resetMaxValues) {
    if (!newValue) return {};
    panel::Panel& p = ctx.panel;
    ZeroShowMessage(p);
    ctx.runtime.cooperativeWait(kZeroOffsetPauseMs);
    // Ending already: no calibration is started.
    const ZeroOffsetResult result = EndingAsked(ctx) ? ZeroOffsetResult{{}, true} : ZeroCalibrate(ctx);
    resetMaxValues(ctx);
    ZeroRestorePanel(p);
    return result;
}

}  // namespace hm::measure
