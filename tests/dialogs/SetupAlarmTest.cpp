// The alarm setup dialog in virtual time: a scripted user edits the limits in
// the display unit and presses its buttons.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "dialogs/AlarmLimits.h"
#include "dialogs/SetupAlarm.h"
#include "dialogs/SetupAlarmPanel.h"
#include "platform/panel/Runtime.h"
#include "platform/system/Clock.h"
#include "platform/system/UserServices.h"
#include "support/SimFixture.h"

using namespace hm;
using namespace hm::dialogs;
namespace sa = hm::dialogs::setupalarm;
using hm::test::DialogUser;

namespace {

// Members are built in declaration order: runtime takes clock and services, and user takes clock
// and runtime. Moving a line above one of the members it uses would hand it an object that is not
// yet built.
struct Stand {
    sys::VirtualClock clock{1000};
    sys::HeadlessServices services;
    panel::Runtime runtime{clock, services};
    DialogUser user{clock, runtime};
};

// The instrument's units with "ADC" last, as the main panel holds them.
const std::vector<double> kDivisors = {1000000, 1000, 1, 0.001, 100, 0.1, 23486.6, 1.0};
// These are indexes into kDivisors: kMT selects 1000, kMAHZp selects 23486.6, and kADC selects the
// last entry, 1.0.
constexpr uint8_t kMT = 1, kMAHZp = 6, kADC = 7;

// Every limit has its own distinct value, so a field that is swapped or converted twice shows up
// in the comparison. MaxPP is below MinPP and MinSDev is negative, and "ok without edits" expects
// them back unchanged.
config::AlarmConfig Settings() {
    config::AlarmConfig s;
    s.Audio = false;
    s.AlarmRaw = 1;
    s.MaxRaw = 20000.0;
    s.MinRaw = 0.1;
    s.AlarmSDev = 2;
    s.MaxSDev = 33.3;
    s.MinSDev = -7.25;
    s.AlarmPP = 4;
    s.MaxPP = 1e-3;
    s.MinPP = 12345.678;
    return s;
}

}  // namespace

// Limits are shown as the stored microtesla value divided by the unit's divisor. In mT the divisor
// is 1000, so the stored 20000 shows as 20.0, and a typed 25.0 is stored as 25000.
TEST(SetupAlarm, LimitsAreEditedInTheDisplayUnitAndStoredInMicrotesla) {
    struct Case {
        const char* name;
        uint8_t unit;
        std::string unitText;
        std::function<void(DialogUser&)> script;
        std::function<config::AlarmConfig()> expected;
        const char* heading;
    };
    const std::vector<Case> cases = {
        {"typed in mT", kMT, "MT",
         [](DialogUser& u) {
             // This runs at 1 ms, before any edit, and checks the converted value as shown.
             u.call(1, [](panel::Panel& p) { EXPECT_EQ(p.get(sa::MaxRaw), 20.0); });
             u.enter(10, "Max Raw", panel::Value{25.0});
             // In mT, -0.5 becomes -500 µT, even though that is below the stored MaxPP.
             u.enter(20, "P-P Min", panel::Value{-0.5});
             u.enter(30, "Alarm sDev", panel::Value{uint16_t{0}});
             u.at(40, "Audio", true);
             u.at(50, "OK");
         },
         [] {
             config::AlarmConfig s = Settings();
             s.MaxRaw = 25000.0;
             s.MinPP = -500.0;
             s.AlarmSDev = 0;
             s.Audio = true;
             return s;
         },
         "Alarm [MT]"},
        {"ok without edits returns the record exactly", kMAHZp, "MAHZp", [](DialogUser& u) { u.at(10, "OK"); },
         [] { return Settings(); }, "Alarm [MAHZp]"},
        {"the raw converter unit shows the stored values", kADC, "ADC",
         [](DialogUser& u) {
             // With divisor 1.0 the shown values are the stored ones, so there is no conversion.
             u.call(1, [](panel::Panel& p) {
                 EXPECT_EQ(p.get(sa::MinPP), 12345.678);
                 EXPECT_EQ(p.get(sa::MaxPP), 1e-3);
             });
             u.enter(10, "Min sDev", panel::Value{-8.0});
             u.at(20, "OK");
         },
         [] {
             config::AlarmConfig s = Settings();
             s.MinSDev = -8.0;
             return s;
         },
         "Alarm [ADC]"},
        {"cancel after edits keeps the old record", kMT, "MT",
         [](DialogUser& u) {
             u.enter(10, "Max Raw", panel::Value{25.0});
             u.enter(20, "P-P Alarm", panel::Value{uint16_t{1}});
             u.at(30, "Audio", true);
             u.at(40, "Cancel");
         },
         [] { return Settings(); }, "Alarm [MT]"},
        {"closing the window after edits cancels", kMT, "MT",
         [](DialogUser& u) {
             u.enter(10, "Max Raw", panel::Value{25.0});
             u.at(20, "Audio", true);
             // Closing the dialog's own window counts as Cancel, and windowClosed stays false, as
             // the loop checks.
             u.closeAt(30);
         },
         [] { return Settings(); }, "Alarm [MT]"},
        {"help then ok keeps the edits", kMT, "",
         [](DialogUser& u) {
             u.enter(10, "Max sDev", panel::Value{0.5});
             // A name that starts with "help" makes the loop expect one help window. The edit made
             // before it must survive it.
             u.at(20, "Help");
             u.at(30, "OK");
         },
         [] {
             config::AlarmConfig s = Settings();
             // The 0.5 typed in mT becomes 0.5 × 1000 = 500.
             s.MaxSDev = 500.0;
             return s;
         },
         "Alarm []"},
        {"releases of ok and cancel leave the dialog open", kMT, "MT",
         [](DialogUser& u) {
             u.enter(10, "Min Raw", panel::Value{2.0});
             // Releases (false) of OK or Cancel neither close the dialog nor drop the edit; the
             // Min Raw of 2.0 is stored as 2000 when OK is finally pressed.
             u.at(20, "OK", false);
             u.at(30, "Cancel", false);
             u.enter(40, "Alarm Raw", panel::Value{uint16_t{4}});
             u.at(50, "OK");
         },
         [] {
             config::AlarmConfig s = Settings();
             s.MinRaw = 2000.0;
             s.AlarmRaw = 4;
             return s;
         },
         "Alarm [MT]"},
    };
    for (const Case& c : cases) {
        Stand s;
        // The script is only queued here; it runs while SetupAlarm pumps the runtime.
        c.script(s.user);
        std::string heading;
        // The heading is read at 1 ms, so it is the text built from the unit before any input.
        s.user.call(1, [&](panel::Panel& p) { heading = p.get(sa::DisplaySettings); });
        const SetupAlarmResult r = SetupAlarm(s.runtime, kDivisors, c.unit, c.unitText, Settings());
        EXPECT_FALSE(r.windowClosed) << c.name;
        // Each scripted action has run, so nothing in the script ended the dialog before its last
        // step.
        EXPECT_EQ(s.user.pendingActions(), 0u) << c.name << ": the dialog closed early";
        EXPECT_EQ(r.alarmSettingsOut, c.expected()) << c.name;
        EXPECT_EQ(heading, c.heading) << c.name;
        EXPECT_EQ(s.user.dialogsClosed, 1) << c.name;
        EXPECT_TRUE(s.runtime.openWindows().empty()) << c.name;
        // Full screen at the start, and again after the help page.
        const bool help = std::string(c.name).find("help") == 0;
        EXPECT_EQ(s.user.helpWindowsOpened, help ? 1 : 0) << c.name;
        ASSERT_FALSE(s.services.fullScreenCalls.empty()) << c.name;
        // Both the first call and the last one are checked. With help the last call comes after
        // the help page; otherwise it is the same call as the first. Unlike the help dialog, this
        // one shows the keyboard button.
        for (const auto* call : {&s.services.fullScreenCalls.front(), &s.services.fullScreenCalls.back()}) {
            EXPECT_FALSE(call->showKeyboard) << c.name;
            EXPECT_TRUE(call->showKeyboardButton) << c.name;
            EXPECT_TRUE(call->fullScreen) << c.name;
        }
    }
}

TEST(SetupAlarm, NoDivisorForTheUnitShowsAndStoresMicrotesla) {
    // A unit past the list (a stored settings file can hold one), a divisor of 0
    // or one that is not a number: the limits show unconverted, and nothing
    // stored becomes infinite or NaN.
    struct Case {
        const char* name;
        std::vector<double> divisors;
        uint8_t unit;
    } cases[] = {
        {"unit past the list", kDivisors, 8},
        {"empty list", {}, 0},
        {"divisor 0", {0.0, 1000}, 0},
        {"divisor NaN", {std::nan(""), 1000}, 0},
        {"divisor infinite", {std::numeric_limits<double>::infinity()}, 0},
    };
    for (const auto& c : cases) {
        // AlarmDivisor falls back to 1.0 for a missing, zero or non-finite divisor, so no division
        // by it takes place.
        EXPECT_EQ(AlarmDivisor(c.divisors, c.unit), 1.0) << c.name;
        Stand s;
        // With divisor 1.0 the stored 20000 is shown as it is, and the hidden Divisor control
        // holds 1.0.
        s.user.call(1, [&](panel::Panel& p) {
            EXPECT_EQ(p.get(sa::MaxRaw), 20000.0) << c.name;
            EXPECT_EQ(p.get(sa::Divisor), 1.0) << c.name;
        });
        // A typed 30000 is stored unchanged, as 30000 × 1.0.
        s.user.enter(10, "Max Raw", panel::Value{30000.0});
        s.user.at(20, "OK");
        const SetupAlarmResult r = SetupAlarm(s.runtime, c.divisors, c.unit, "", Settings());
        config::AlarmConfig expected = Settings();
        expected.MaxRaw = 30000.0;
        EXPECT_EQ(r.alarmSettingsOut, expected) << c.name;
    }
    // The sixth unit of a six-element list is used although the hidden ring has no such item.
    EXPECT_EQ(AlarmDivisor({1, 2, 3, 4, 5, 6}, 5), 6.0);
}

TEST(SetupAlarm, StoredLimitsStayFinite) {
    const double max = std::numeric_limits<double>::max();
    struct Case {
        // Each case gives the value shown on the panel, the limit stored before the edit, the
        // divisor, and the limit StoredLimit must return.
        double shown, stored, divisor, expected;
    } cases[] = {
        {25.0, 20000.0, 1000.0, 25000.0},   {20.0, 20000.0, 1000.0, 20000.0},
        {0.1 / 23486.6, 0.1, 23486.6, 0.1},  // untouched: exactly the stored limit
        {1e308, 0.0, 1000.0, max},          {-1e308, 0.0, 1000.0, -max},
        {std::nan(""), 5.0, 1000.0, 5.0},
    };
    // The cases work out as follows. 25 × 1000 gives 25000. Values equal to stored/divisor give
    // the stored limit back exactly, including 0.1 with 23486.6. 1e308 × 1000 would overflow, so
    // it is clamped to ±max. NaN keeps the stored 5.0.
    for (const auto& c : cases) EXPECT_EQ(StoredLimit(c.shown, c.stored, c.divisor), c.expected) << c.shown;
}

TEST(SetupAlarm, ClosingTheMainWindowEndsTheDialogWithoutAResult) {
    Stand s;
    s.user.enter(10, "Max Raw", panel::Value{1.0});
    // The main window closes at 20 ms, after the edit but before any button.
    s.user.closeMainWindowAt(20);
    const SetupAlarmResult r = SetupAlarm(s.runtime, kDivisors, kMT, "MT", Settings());
    // No settings are checked here; the result is marked windowClosed instead.
    EXPECT_TRUE(r.windowClosed);
    EXPECT_TRUE(s.runtime.openWindows().empty());
}
