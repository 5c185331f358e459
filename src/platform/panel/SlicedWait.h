#pragma once
// A wait that keeps answering the user: short slices of the run-time's
// cooperative wait, and before each slice a look for a stop, for what the
// caller waits for, and for the user's input to a panel.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "platform/panel/Panel.h"
#include "platform/panel/Runtime.h"

namespace hm::panel {

enum class WaitEnd : uint8_t { Waited, Ready, Input, Stopped };

// The longest slice while the user's input is looked for: a press is taken up
// within it.
inline constexpr uint32_t kInputSliceMs = 50;

// Waits up to `ms` milliseconds of the run-time's clock in slices of at most
// `sliceMs`. Before each slice, and once more after the last, it looks in this
// order for a stop (Stopped), for `ready()` (Ready) and, given `inputEnds`, for
// a value-change event on that panel that came during the wait (Input); when
// none of them came it ends as Waited. So a stop or a press is seen within one
// slice, and the time counts however long each look took. (Events already
// pending when the wait began are left to whoever waits for them; nothing
// handles events during the wait, so their number only grows.)
template <class Ready>
WaitEnd WaitInSlices(Runtime& runtime, uint64_t ms, const Panel* inputEnds, uint32_t sliceMs, Ready&& ready) {
    const size_t pendingBefore = inputEnds ? inputEnds->pendingEvents() : 0;
    uint64_t waited = 0;
    uint32_t last = runtime.clock().tickMs();
    for (;;) {
        if (runtime.stopRequested()) return WaitEnd::Stopped;
        if (ready()) return WaitEnd::Ready;
        if (inputEnds && inputEnds->pendingEvents() > pendingBefore) return WaitEnd::Input;
        if (waited >= ms) return WaitEnd::Waited;
        runtime.cooperativeWait(static_cast<uint32_t>(std::min<uint64_t>(ms - waited, std::max<uint32_t>(sliceMs, 1))));
        const uint32_t now = runtime.clock().tickMs();
        waited += sys::TicksSince(now, last);
        last = now;
    }
}

// The same wait with nothing to wait for but the time.
inline WaitEnd WaitInSlices(Runtime& runtime, uint64_t ms, const Panel* inputEnds, uint32_t sliceMs) {
    return WaitInSlices(runtime, ms, inputEnds, sliceMs, [] { return false; });
}

}  // namespace hm::panel
