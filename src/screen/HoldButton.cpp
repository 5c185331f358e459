/*
 * Debounces the Hold buttons against one shared "Debounce" tick. HoldPress reads the clock,
 * PressAccepted measures the time since the last press taken, and HoldButton beeps and stores both
 * the tick and the new "Hold" value only when the press is accepted.
 */
#include "screen/HoldButton.h"

#include "screen/MainPanelControls.h"

namespace hm::screen {

bool PressAccepted(uint32_t now, uint32_t lastTaken, uint32_t deadTimeMs) {
    // For example, with now 50 and lastTaken 0xFFFFFFF0, the difference wraps to 66, which is not
    // above 100, so the press is refused.
    return static_cast<uint32_t>(now - lastTaken) > deadTimeMs;
}

void HoldButton(mainroutine::MainContext& ctx, bool accepted, uint32_t tick, bool newValue) {
    if (!accepted) return;
    ctx.runtime.services().beep();
    ctx.panel.set(ctl::Debounce, tick);
    ctx.panel.set(ctl::Hold, newValue);
}

void HoldPress(mainroutine::MainContext& ctx, bool newValue) {
    const uint32_t now = ctx.runtime.clock().tickMs();
    HoldButton(ctx, PressAccepted(now, ctx.panel.get(ctl::Debounce), kHoldDebounceMs), now, newValue);
}

}  // namespace hm::screen
