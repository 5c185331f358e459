// The zero-offset steps in order, with the running maxima's reset watched.
#include <gtest/gtest.h>

#include "measure/ZeroOffset.h"
#include "screen/MainPanelControls.h"
#include "support/LiveMain.h"

using namespace hm;
namespace ctl = screen::ctl;

namespace {

// What the reset of the running maxima saw when it ran.
struct ResetWatch {
    // Times the reset ran during one ZeroOffset call.
    int calls = 0;
    // Whether ":CAL:INIT" had been sent exactly once when the reset ran.
    bool afterCalibration = false;
    // Whether the message control was still visible when the reset ran.
    bool messageStillShown = false;
};
// WatchedReset receives only the context, so it reaches the watch and the fixture through these
// pointers. Each test sets both before calling ZeroOffset.
ResetWatch* watch = nullptr;
test::LiveMain* live = nullptr;

// Records one call, and what had been sent and shown at that moment.
void WatchedReset(mainroutine::MainContext& ctx) {
    ++watch->calls;
    watch->afterCalibration = live->sentCount(":CAL:INIT") == 1;
    watch->messageStillShown = ctx.panel.control(ctl::Message.label).visible;
}

}  // namespace

// Runs with the probe present and unplugged. The reset runs once either way, while the message is
// still shown. error.status is set only when unplugged and is copied to ErrorOut. With the probe
// present, the reset follows the calibration and the call takes at least the pause plus 2000 ms.
// Afterwards the message is hidden, and Offset is cleared and enabled again.
TEST(ZeroOffset, CalibratesThenClearsTheMaximaWhateverTheProbeAnswered) {
    for (bool unplugged : {false, true}) {
        test::LiveMain f;
        f.start();
        panel::Panel& p = f.panel();
        ResetWatch w;
        watch = &w;
        live = &f;
        // Clears the transcript so sentCount sees only this call's commands.
        f.bus.clearTranscript();
        if (unplugged) f.bus.unplug("0A5C0123");
        const uint32_t before = f.clock.tickMs();
        const measure::ZeroOffsetResult zeroed = measure::ZeroOffset(*f.ctx, true, WatchedReset);
        const sys::ErrorRecord& error = zeroed.error;

        EXPECT_EQ(error.status, unplugged);
        EXPECT_FALSE(zeroed.givenUp);
        EXPECT_EQ(p.get(ctl::ErrorOut), error);
        EXPECT_EQ(w.calls, 1) << unplugged;
        EXPECT_TRUE(w.messageStillShown);
        if (!unplugged) {
            EXPECT_TRUE(w.afterCalibration);
            EXPECT_GE(f.clock.tickMs() - before, measure::kZeroOffsetPauseMs + 2000) << "the pause and the zeroing";
        }
        EXPECT_FALSE(p.control(ctl::Message.label).visible);
        EXPECT_FALSE(p.get(ctl::Offset));
        EXPECT_EQ(p.control(ctl::Offset.label).disabled, panel::kEnabled);
    }
}

// A press value of false runs no reset, sends nothing and leaves the message text as it was.
TEST(ZeroOffset, AReleaseDoesNothing) {
    test::LiveMain f;
    f.start();
    ResetWatch w;
    watch = &w;
    live = &f;
    f.bus.clearTranscript();
    const std::string message = f.panel().get(ctl::Message);
    EXPECT_FALSE(measure::ZeroOffset(*f.ctx, false, WatchedReset).error.status);
    EXPECT_EQ(w.calls, 0);
    EXPECT_TRUE(f.sent().empty());
    EXPECT_EQ(f.panel().get(ctl::Message), message);
}

// The pump hook closes the window during the pause. The call returns givenUp with no error, sends
// no calibration and ends before the pause would have. The message and the Offset control are
// still restored.
TEST(ZeroOffset, TheMainWindowClosedDuringThePauseEndsItWithoutCalibrating) {
    test::LiveMain f;
    f.start();
    panel::Panel& p = f.panel();
    ResetWatch w;
    watch = &w;
    live = &f;
    f.bus.clearTranscript();
    f.runtime.setPumpHook([&] { f.runtime.windowClosedByUser(p); });
    const uint32_t before = f.clock.tickMs();
    const measure::ZeroOffsetResult zeroed = measure::ZeroOffset(*f.ctx, true, WatchedReset);
    EXPECT_FALSE(zeroed.error.status);
    EXPECT_TRUE(zeroed.givenUp);
    EXPECT_EQ(f.sentCount(":CAL:INIT"), 0u);
    EXPECT_LT(f.clock.tickMs() - before, measure::kZeroOffsetPauseMs);
    EXPECT_FALSE(p.control(ctl::Message.label).visible);
    EXPECT_FALSE(p.get(ctl::Offset));
    EXPECT_EQ(p.control(ctl::Offset.label).disabled, panel::kEnabled);
}
