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

// Whether input to `inputEnds` waits to be handled, however long it has waited:
// nothing handles events while a wait runs, so a press that came before the
// wait began (while a query was written, at the idle pass's last pump, while
// the previous block was processed) is seen by nobody else until it ends.
inline bool InputWaiting(const Panel* inputEnds) { return inputEnds != nullptr && inputEnds->pendingEvents() > 0; }

// Waits up to `ms` milliseconds of the run-time's clock in slices of at most
// `sliceMs`. Before each slice, and once more after the last, it looks in this
// order for a stop (Stopped), for `ready()` (Ready) and for `inputCame()`
// (Input); only when none of them came does it look at the time, and it ends
// as Waited once `ms` have passed. So a stop or a press is seen within one
// slice, also a press in the last one, and the time counts however long each
// look took.
template <class InputCame, class Ready>
WaitEnd WaitInSlicesFor(Runtime& runtime, uint64_t ms, uint32_t sliceMs, InputCame&& inputCame, Ready&& ready) {
    uint64_t waited = 0;
    uint32_t last = runtime.clock().tickMs();
    for (;;) {
        if (runtime.stopRequested()) return WaitEnd::Stopped;
        if (ready()) return WaitEnd::Ready;
        if (inputCame()) return WaitEnd::Input;
        if (waited >= ms) return WaitEnd::Waited;
        runtime.cooperativeWait(static_cast<uint32_t>(std::min<uint64_t>(ms - waited, std::max<uint32_t>(sliceMs, 1))));
        const uint32_t now = runtime.clock().tickMs();
        waited += sys::TicksSince(now, last);
        last = now;
    }
}

// The same wait with nothing to wait for but the time, ended by any input
// waiting on `inputEnds` (none looked for without a panel).
inline WaitEnd WaitInSlices(Runtime& runtime, uint64_t ms, const Panel* inputEnds, uint32_t sliceMs) {
    return WaitInSlicesFor(
        runtime, ms, sliceMs, [inputEnds] { return InputWaiting(inputEnds); }, [] { return false; });
}

// For a long operation that asks now and then whether to go on: the windows
// are pumped, and it goes on unless the application stops or input to
// `inputEnds` waits to be handled.
inline bool GoOnAnswering(Runtime& runtime, const Panel& inputEnds) {
    runtime.pump();
    return !runtime.stopRequested() && !InputWaiting(&inputEnds);
}

}  // namespace hm::panel
