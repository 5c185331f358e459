#include "records/FinishInit.h"

#include "platform/system/ErrorRecord.h"
#include "screen/InstrumentControls.h"
#include "screen/MainPanelControls.h"

namespace hm::records {

using mainroutine::UIState;
namespace ctl = screen::ctl;

bool InitSucceeded(int32_t code) { return code == 0 || (code >= 204 && code <= 207); }

mainroutine::StateQueue FinishInit(mainroutine::MainContext& ctx, int32_t code) {
    if (!InitSucceeded(code)) return {UIState::FailedToInitialize};
    ctx.panel.set(ctl::Failed, false);
    // The recording file is indexed here once recording exists; until then the
    // record and replay controls stay greyed and the stored file name is kept.
    screen::SetDisabled(ctx, screen::kRecordControls, screen::kDisabledGreyed);
    screen::SetDisabled(ctx, screen::kInitInstrumentControls, screen::kEnabled);
    // The error of indexing the recording file; without one (and without a file)
    // no error, which also clears one left by an earlier attempt.
    ctx.panel.set(ctl::ErrorOut, sys::ClearErrors());
    return {UIState::ThermometerDisplay, UIState::ClearPlot, UIState::CloseMessage};
}

}  // namespace hm::records
