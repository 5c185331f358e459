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

namespace detail {
// The loop of both waits below; `untilInput`: nothing is polled, so where the
// run-time sleeps inside the platform, which input or a close ends at once,
// one sleep for the rest of the wait takes the place of the slices.
template <class InputCame, class Ready>
WaitEnd SlicedWaitLoop(Runtime& runtime, uint64_t ms, uint32_t sliceMs, InputCame& inputCame, Ready& ready,
                       bool untilInput) {
    uint64_t waited = 0;
    uint32_t last = runtime.clock().tickMs();
    for (;;) {
        if (runtime.stopRequested()) return WaitEnd::Stopped;
        if (ready()) return WaitEnd::Ready;
        if (inputCame()) return WaitEnd::Input;
        if (waited >= ms) return WaitEnd::Waited;
        const uint64_t left = ms - waited;
        if (untilInput && runtime.waitsInPlatform())
            runtime.pumpAndWait(static_cast<uint32_t>(std::min<uint64_t>(left, Runtime::kNoDeadline - 1)));
        else
            runtime.cooperativeWait(static_cast<uint32_t>(std::min<uint64_t>(left, std::max<uint32_t>(sliceMs, 1))));
        const uint32_t now = runtime.clock().tickMs();
        waited += sys::TicksSince(now, last);
        last = now;
    }
}
}  // namespace detail

// Waits up to `ms` milliseconds of the run-time's clock in slices of at most
// `sliceMs`. Before each slice, and once more after the last, it looks in this
// order for a stop (Stopped), for `ready()` (Ready) and for `inputCame()`
// (Input); only when none of them came does it look at the time, and it ends
// as Waited once `ms` have passed. So a stop or a press is seen within one
// slice, also a press in the last one, and the time counts however long each
// look took.
template <class InputCame, class Ready>
WaitEnd WaitInSlicesFor(Runtime& runtime, uint64_t ms, uint32_t sliceMs, InputCame&& inputCame, Ready&& ready) {
    return detail::SlicedWaitLoop(runtime, ms, sliceMs, inputCame, ready, false);
}

// The same wait with nothing to wait for but the time and the input that
// `inputCame` tells of. Where the run-time sleeps inside the platform, input
// or a close wakes it at once, so the wait sleeps there for all its rest (one
// wake-up per wait); otherwise (virtual time) in slices of `sliceMs`.
template <class InputCame>
WaitEnd WaitForInputFor(Runtime& runtime, uint64_t ms, uint32_t sliceMs, InputCame&& inputCame) {
    auto never = [] { return false; };
    return detail::SlicedWaitLoop(runtime, ms, sliceMs, inputCame, never, true);
}

// That wait ended by any input waiting on `inputEnds` (none looked for
// without a panel).
inline WaitEnd WaitInSlices(Runtime& runtime, uint64_t ms, const Panel* inputEnds, uint32_t sliceMs) {
    return WaitForInputFor(runtime, ms, sliceMs, [inputEnds] { return InputWaiting(inputEnds); });
}

// For a long operation that asks now and then whether to go on: the windows
// are pumped, and it goes on unless the application stops or input to
// `inputEnds` waits to be handled.
inline bool GoOnAnswering(Runtime& runtime, const Panel& inputEnds) {
    runtime.pump();
    return !runtime.stopRequested() && !InputWaiting(&inputEnds);
}

}  // namespace hm::panel
