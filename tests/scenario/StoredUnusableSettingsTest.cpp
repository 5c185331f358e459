// Whole-application runs from a settings file that holds a trigger the
// instrument setup never offers. Read as stored, such a trigger failed every
// block ("Zorvix I/O error" every few seconds, for ever) and "X" saved it back;
// now it takes the default at start, the notice names it, the probe measures,
// and "X" saves the default.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sim/SimulatedVisa.h"
#include "platform/system/Files.h"
#include "records/SettingsFile.h"
#include "records/SettingsPath.h"
#include "screen/MainPanelControls.h"
#include "support/ScenarioRun.h"

using namespace hm;
using namespace hm::controller;
using S = UIState;
namespace ctl = screen::ctl;

TEST(StoredUnusableSettings, AStoredTriggerTheSetupNeverOffersTakesTheDefaultAndIsSavedSo) {
    struct Case {
        const char* name;
        uint16_t source;
        bool continuous;
        std::string line;
    } cases[] = {
        {"source 7", 7, true, "Trigger 7 (Timer, cont. / Timer / Immediate / Bus): Timer, cont."},
        {"Immediate with the continuous start", 0, true,
         "Trigger Immediate, cont. (Timer, cont. / Timer / Immediate / Bus): Timer, cont."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScenarioRun r;
        sim::SimulatedVisa bus(r.clock);
        const std::filesystem::path settingsPath = records::LocalSettingsPath(r.exeFolder.path());
        config::SettingsRecord stored = config::DefaultSettings();
        stored.zorvixConfig.TrigSource = c.source;
        stored.zorvixConfig.TrigContinuous = c.continuous;
        stored.zorvixConfig.AvgCount = 4;
        ASSERT_FALSE(records::WriteSettingsFile(settingsPath, stored).status);

        size_t blocks = 0;
        bool stopPressed = false;
        r.closeWhen = [&](S s, const StateQueue&) {
            if (s == S::Plot && !r.panel->get(ctl::ErrorOut).status) ++blocks;
            if (s == S::Idle && blocks >= 3 && !stopPressed) {
                r.panel->userInput(ctl::Stop.label, panel::Value{true});
                stopPressed = true;
            }
            return false;
        };
        ASSERT_FALSE(r.run(bus).status);

        EXPECT_EQ(r.services.messages,
                  std::vector<std::string>{"Settings in " + settingsPath.string() +
                                           ":\nthese values cannot be used;\nthe defaults are used:\n" + c.line});
        EXPECT_EQ(r.count(S::ZorvixError), 0u);
        EXPECT_GE(blocks, 3u);
        ASSERT_TRUE(stopPressed);
        EXPECT_EQ(r.passes.back(), S::ResetUIF);
        // "X" saved the records in use: the default trigger, the rest as stored.
        const auto saved = records::ReadSettingsFile(sys::FileInformation(settingsPath), settingsPath,
                                                     config::DefaultSettings(), config::DefaultSettings());
        EXPECT_EQ(saved.record.zorvixConfig.TrigSource, 1);
        EXPECT_TRUE(saved.record.zorvixConfig.TrigContinuous);
        EXPECT_EQ(saved.record.zorvixConfig.AvgCount, 4);
        EXPECT_EQ(saved.notice, "");
    }
}
