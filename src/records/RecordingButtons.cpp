#include "records/RecordingButtons.h"

#include "records/FilePage.h"
#include "screen/MainPanelControls.h"

namespace hm::records {

namespace ctl = screen::ctl;

bool RecordButton(mainroutine::MainContext& ctx, bool accepted, uint32_t tick, bool oldValue, bool newValue) {
    if (!accepted) return oldValue;
    ctx.runtime.services().beep();
    ctx.panel.set(ctl::Debounce, tick);
    return newValue;
}

bool ReviewButton(mainroutine::MainContext& ctx, bool accepted, uint32_t tick, bool oldValue, bool newValue) {
    panel::Panel& p = ctx.panel;
    if (!accepted) {
        p.set(ctl::Review, oldValue);
        return false;
    }
    p.set(ctl::FileOffset, int32_t{-1});
    SwitchRecordingOff(p);
    p.set(ctl::Debounce, tick);
    ctx.runtime.services().beep();
    SetRateLampColours(p, newValue);
    return true;
}

}  // namespace hm::records
