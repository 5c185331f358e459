#include <gtest/gtest.h>

#include "controller/StateCases.h"
#include "platform/visa/Visa.h"
#include "screen/MainPanelControls.h"
#include "support/ProbeFixture.h"

using namespace hm;
using namespace hm::controller;
namespace ctl = screen::ctl;

// A probe pulled out leaves a session that can never work again: "UI: Close"
// closes it although the reset before failed, and reports the reset's error.
TEST(CloseState, SessionOfAProbePulledOutIsClosed) {
    test::ProbeFixture f;
    ASSERT_TRUE(f.initialised);
    ASSERT_EQ(f.bus.openSessionCount(), 1u);
    f.bus.unplug(f.probe().config().serial);
    EXPECT_TRUE(UIClose(*f.ctx).empty());
    EXPECT_EQ(f.bus.openSessionCount(), 0u);
    const sys::ErrorRecord error = f.panel().get(ctl::ErrorOut);
    EXPECT_TRUE(error.status);
    EXPECT_EQ(error.code, visa::kErrorConnectionLost);
}

// Any other failure of the reset keeps the session for the next "UI: Open".
TEST(CloseState, SessionIsKeptWhenTheResetFailsOtherwise) {
    test::ProbeFixture f;
    ASSERT_TRUE(f.initialised);
    f.probe().dropAnswers(1);
    UIClose(*f.ctx);
    EXPECT_TRUE(f.panel().get(ctl::ErrorOut).status);
    EXPECT_EQ(f.bus.openSessionCount(), 1u);
    EXPECT_FALSE(f.probe().asleep());
}
