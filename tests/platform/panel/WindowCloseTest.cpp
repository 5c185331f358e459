// Windows closed through the platform: a dialog's window stands for a press of
// its close button and the application goes on; the main window (no close
// button) asks the application to close, which ends every wait; an immediate
// stop is something else again.
#include <gtest/gtest.h>

#include "platform/panel/Panel.h"
#include "platform/panel/Runtime.h"
#include "platform/system/Clock.h"

namespace hm::panel {
namespace {

const ControlId<bool> Cancel{"Cancel"};

struct Windows {
    sys::VirtualClock clock{1000};
    sys::HeadlessServices services;
    Runtime runtime{clock, services};
    Panel main{runtime, "Main"};
    Panel dialog{runtime, "Dialog"};
    Windows() {
        dialog.add(Cancel, Kind::Button, false);
        dialog.registerEvents({"Cancel"});
        dialog.setCloseButton("Cancel");
        runtime.openWindow(main);
        runtime.openWindow(dialog);
    }
};

TEST(WindowClose, ADialogsWindowPressesItsCloseButtonAndTheApplicationGoesOn) {
    Windows w;
    EXPECT_FALSE(w.runtime.windowClosedByUser(w.dialog)) << "the dialog closes its window itself";
    EXPECT_FALSE(w.runtime.stopRequested());
    const Event e = w.dialog.waitForEvent(0);
    EXPECT_EQ(e.type, Event::Type::ValueChange);
    EXPECT_EQ(e.label, "Cancel");
    EXPECT_TRUE(NewBoolValue(e));
    EXPECT_EQ(w.runtime.openWindows().size(), 2u);

    // While the dialog handles an event, the close waits its turn like any input.
    w.dialog.holdInput();
    w.runtime.windowClosedByUser(w.dialog);
    EXPECT_EQ(w.dialog.pendingEvents(), 0u);
    w.dialog.releaseInput();
    EXPECT_EQ(w.dialog.waitForEvent(0).label, "Cancel");
}

TEST(WindowClose, TheMainWindowEndsEveryWaitOnceAndForAll) {
    Windows w;
    EXPECT_TRUE(w.runtime.windowClosedByUser(w.main)) << "the main window may go at once";
    EXPECT_TRUE(w.runtime.closeRequested());
    EXPECT_TRUE(w.runtime.stopRequested());
    EXPECT_FALSE(w.runtime.stoppedAtOnce()) << "the application ends in order, not at once";
    // The dialog open over it and every wait end.
    EXPECT_EQ(w.dialog.waitForEvent(-1).type, Event::Type::Stop);
    EXPECT_EQ(w.main.waitForEvent(-1).type, Event::Type::Stop);
    const uint32_t before = w.clock.tickMs();
    w.runtime.cooperativeWait(30'000);
    EXPECT_EQ(w.clock.tickMs(), before);
    // A second close changes nothing.
    EXPECT_TRUE(w.runtime.windowClosedByUser(w.main));
    EXPECT_FALSE(w.runtime.stoppedAtOnce());
    EXPECT_EQ(w.dialog.pendingEvents(), 0u);
}

TEST(WindowClose, AnImmediateStopIsNoClose) {
    Windows w;
    w.runtime.requestStop();
    EXPECT_TRUE(w.runtime.stopRequested());
    EXPECT_TRUE(w.runtime.stoppedAtOnce());
    EXPECT_FALSE(w.runtime.closeRequested());
}

TEST(WindowClose, ACloseButtonThatIsNoControlIsAnInternalFailure) {
    Windows w;
    w.main.setCloseButton("Nothing");
    EXPECT_TRUE(w.runtime.internalFailure().has_value());
}

}  // namespace
}  // namespace hm::panel
