// The sliced wait that answers the user: any input waiting ends it, whether it
// came before the wait began or in any slice of it, the last one included; a
// stop ends it too, and what the caller waits for comes first.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "platform/panel/Panel.h"
#include "platform/panel/Runtime.h"
#include "platform/panel/SlicedWait.h"
#include "platform/system/Clock.h"

namespace hm::panel {
namespace {

const ControlId<bool> Press{"Press"};

struct SlicedWaitStand {
    sys::VirtualClock clock{1000};
    sys::HeadlessServices services;
    Runtime runtime{clock, services};
    Panel panel{runtime, "Wait"};
    SlicedWaitStand() {
        panel.add(Press, Kind::Button, false);
        panel.registerEvents({"Press"});
    }
};

TEST(SlicedWait, AnyInputWaitingEndsTheWaitWithinOneSlice) {
    struct Case {
        const char* name;
        std::optional<uint32_t> pressAtMs;  // into the wait; 0: before it began; none: no press
        bool stop;
        WaitEnd end;
        uint32_t endsAtMs;
    } cases[] = {
        {"no press: the whole wait", std::nullopt, false, WaitEnd::Waited, 200},
        {"a press waiting before the wait began", 0, false, WaitEnd::Input, 0},
        {"a press in the first slice", 20, false, WaitEnd::Input, 50},
        {"a press in a middle slice", 120, false, WaitEnd::Input, 150},
        {"a press in the last slice", 195, false, WaitEnd::Input, 200},
        {"a stop in the last slice: at once", 195, true, WaitEnd::Stopped, 195},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SlicedWaitStand s;
        if (c.pressAtMs == 0u) s.panel.userInput("Press", Value{true});
        const uint32_t start = s.clock.tickMs();
        s.runtime.setPumpHook([&] {
            if (!c.pressAtMs || *c.pressAtMs == 0 || s.clock.tickMs() - start < *c.pressAtMs) return;
            if (c.stop && !s.runtime.stopRequested()) s.runtime.requestStop();
            if (!c.stop && s.panel.pendingEvents() == 0) s.panel.userInput("Press", Value{true});
        });
        EXPECT_EQ(WaitInSlices(s.runtime, 200, &s.panel, kInputSliceMs), c.end);
        EXPECT_EQ(s.clock.tickMs() - start, c.endsAtMs);
    }
}

// A wait of nothing still answers input already waiting; what the caller
// waits for comes before the input, so an answer there is taken. A long
// operation's go-on question is answered by the same rule.
TEST(SlicedWait, AZeroWaitSeesInputReadyComesFirstAndALongOperationStopsAlike) {
    SlicedWaitStand s;
    EXPECT_EQ(WaitInSlices(s.runtime, 0, &s.panel, kInputSliceMs), WaitEnd::Waited);
    s.panel.userInput("Press", Value{true});
    EXPECT_EQ(WaitInSlices(s.runtime, 0, &s.panel, kInputSliceMs), WaitEnd::Input);
    EXPECT_EQ(WaitInSlices(s.runtime, 0, nullptr, kInputSliceMs), WaitEnd::Waited) << "no panel: no input looked for";
    EXPECT_EQ(WaitInSlicesFor(
                  s.runtime, 100, 10, [&] { return InputWaiting(&s.panel); }, [] { return true; }),
              WaitEnd::Ready);
    EXPECT_FALSE(GoOnAnswering(s.runtime, s.panel));
    s.panel.discardEvents();
    EXPECT_TRUE(GoOnAnswering(s.runtime, s.panel));
    s.runtime.requestStop();
    EXPECT_FALSE(GoOnAnswering(s.runtime, s.panel));
}

}  // namespace
}  // namespace hm::panel
