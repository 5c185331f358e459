// Whole-application runs in which the user confirms the instrument setup with a
// value the probe refuses. The dialog keeps such a record back, names the value
// and the probe's limits and stays open; an averaging count typed beyond the
// probe's range becomes its nearest limit. Either way the probe stays
// initialised and goes on measuring.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/sim/SimulatedVisa.h"
#include "screen/MainPanelControls.h"
#include "support/ScenarioRun.h"
#include "support/SimFixture.h"

using namespace hm;
using namespace hm::controller;
using S = UIState;
namespace ctl = screen::ctl;
using hm::test::DialogUser;

namespace {

// Measuring continuously on the timer (the defaults): 0.000435 to 2.79 s.
const std::string kPeriodLimits = "\nis refused by the probe:\nit takes 4.3500E-4 to 2.7900E+0.";

struct RefusedCase {
    const char* name;
    std::pair<const char*, panel::Value> entry;  // typed before "OK"
    std::string message;                         // the box's text; "" when the record is applied
    int averages;                                // the probe's averaging count afterwards
};

// Runs the application with the default settings (timer, continuous, 0.04 s,
// 25 samples, averaging 10), opens the instrument setup once the probe is
// initialised, types the entry and presses "OK" (and "Cancel" after a refusal),
// then lets three blocks be measured.
struct RefusedRun {
    test::ScenarioRun r;
    sim::SimulatedVisa bus{r.clock};
    std::optional<DialogUser> user;
    std::vector<std::string> sentByDialog;
    std::vector<S> afterDialog;  // the states run once the dialog had closed
    bool setupEnabled = false;   // "Setup..." at the end
    bool blocksWithoutError = true;

    void run(const RefusedCase& c) {
        enum { kStarting, kInDialog, kMeasuring } phase = kStarting;
        size_t blocks = 0;
        r.closeWhen = [&](S s, const StateQueue&) {
            panel::Panel& p = *r.panel;
            if (phase == kMeasuring) {
                afterDialog.push_back(s);
                if (s == S::Plot) {
                    blocksWithoutError = blocksWithoutError && !p.get(ctl::ErrorOut).status;
                    if (++blocks == 3) {
                        setupEnabled = p.control(ctl::SetupMeasure.label).disabled == panel::kEnabled;
                        return true;
                    }
                }
                return false;
            }
            if (s != S::Idle) return false;
            if (phase == kStarting) {
                if (r.count(S::CloseMessage) == 0) return false;
                bus.clearTranscript();
                user.emplace(r.clock, r.runtime);
                user->enter(10, c.entry.first, c.entry.second);
                user->at(20, "OK");
                // A refused record leaves the dialog open: the user gives up on it.
                if (!c.message.empty()) user->at(30, "Cancel");
                p.userInput(ctl::SetupMeasure.label, panel::Value{true});
                phase = kInDialog;
            } else if (user->dialogsClosed > 0) {
                sentByDialog = bus.messages();
                phase = kMeasuring;
            }
            return false;
        };
        ASSERT_FALSE(r.run(bus).status);
    }
};

bool SentStartingWith(const std::vector<std::string>& messages, const std::string& start) {
    for (const std::string& m : messages)
        if (m.rfind(start, 0) == 0) return true;
    return false;
}

}  // namespace

TEST(SetupRefusedValues, OkNeverHandsTheProbeAValueItRefusesAndMeasuringGoesOn) {
    const RefusedCase cases[] = {
        {"averaging 0 becomes 1", {"Averaging", panel::Value{uint16_t{0}}}, "", 1},
        {"averaging 5000 becomes 1000", {"Averaging", panel::Value{uint16_t{5000}}}, "", 1000},
        {"timer rate 0: the period shows Inf", {"Timer Rate", panel::Value{0.0}}, "Period (s) Inf" + kPeriodLimits, 10},
        {"period 0", {"Period (s)", panel::Value{0.0}}, "Period (s) 0.0000E+0" + kPeriodLimits, 10},
        {"period below 0", {"Period (s)", panel::Value{-0.5}}, "Period (s) -5.0000E-1" + kPeriodLimits, 10},
        {"period of no whole timer tick",
         {"Period (s)", panel::Value{1e-9}},
         "Period (s) 0.0000E+0" + kPeriodLimits,
         10},
        {"period longer than the timer counts",
         {"Period (s)", panel::Value{5.0}},
         "Period (s) 5.0000E+0" + kPeriodLimits,
         10},
        // The timer makes 0.0003 s, but measuring continuously the probe does not keep up.
        {"period too short to measure continuously",
         {"Period (s)", panel::Value{0.0003}},
         "Period (s) 3.0000E-4\ncannot be used:\nit takes 4.3500E-4 to 2.7900E+0.",
         10},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.name);
        RefusedRun m;
        m.run(c);
        ASSERT_TRUE(m.user);
        EXPECT_EQ(m.user->pendingActions(), 0u) << "the dialog closed before the user was done";
        EXPECT_EQ(m.user->dialogsClosed, 1);
        if (c.message.empty()) {
            EXPECT_TRUE(m.r.services.messages.empty());
            EXPECT_TRUE(SentStartingWith(m.sentByDialog, ":AVER:COUN " + std::to_string(c.averages) + ";"));
        } else {
            EXPECT_EQ(m.r.services.messages, std::vector<std::string>{c.message});
            EXPECT_TRUE(m.sentByDialog.empty()) << "the refused record reached the probe";
        }
        EXPECT_EQ(m.bus.instrument().trigger().averages, c.averages);
        // The probe stays initialised: blocks come without an error, no retry, and
        // "Setup..." stays at hand.
        EXPECT_TRUE(m.blocksWithoutError);
        for (S s : {S::ZorvixError, S::FailedToInitialize, S::InitStart})
            EXPECT_EQ(std::count(m.afterDialog.begin(), m.afterDialog.end(), s), 0) << static_cast<int>(s);
        EXPECT_EQ(std::count(m.afterDialog.begin(), m.afterDialog.end(), S::Plot), 3);
        EXPECT_TRUE(m.setupEnabled);
    }
}
