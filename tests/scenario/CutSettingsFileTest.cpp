// Whole-application runs from a settings file that does not hold its record
// whole. A file cut short once started with zeros for all it lacked (every plot
// channel hidden, the 3D view against Bx, alarm limits 0) and no word said, and
// "X" saved them; an empty or a 2 MB file started with the defaults, also
// without a word. Now what the file lacks takes the defaults, the message box
// says so, the probe measures, and "X" saves a whole record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sim/SimulatedVisa.h"
#include "platform/system/Files.h"
#include "records/SettingsFile.h"
#include "records/SettingsPath.h"
#include "screen/MainPanelControls.h"
#include "support/ScenarioRun.h"
#include "support/TestFolders.h"

using namespace hm;
using namespace hm::controller;
using S = UIState;
namespace ctl = screen::ctl;

TEST(CutSettingsFile, WhatTheFileLacksTakesTheDefaultsIsToldAndXSavesAWholeRecord) {
    config::SettingsRecord stored = config::DefaultSettings();
    stored.zorvixConfig.AvgCount = 4;
    stored.alarmConfig.MaxRaw = 50.0;
    stored.alarmConfig.MinRaw = -50.0;
    stored.uifConfig.RefAxis3D = 0;  // beyond the cut
    const std::string flat = records::FlattenSettings(stored);
    ASSERT_EQ(flat.size(), 100u);
    config::SettingsRecord cutRead = config::DefaultSettings();  // what 57 bytes hold
    cutRead.zorvixConfig = stored.zorvixConfig;
    cutRead.alarmConfig.MaxRaw = stored.alarmConfig.MaxRaw;
    cutRead.alarmConfig.MinRaw = stored.alarmConfig.MinRaw;

    struct Case {
        const char* name;
        std::string bytes;
        std::string fault;
        config::SettingsRecord applied;
    } cases[] = {
        {"cut to 57 of 100 bytes", flat.substr(0, 57),
         "the file is cut off after 57 bytes;\nfrom Min sDev on\nthe defaults are used.", cutRead},
        {"empty", "", "the file is empty;\nthe defaults are used.", config::DefaultSettings()},
        {"2 MB", flat + std::string(2'000'000 - flat.size(), 'x'),
         "the file is too long (over 1 MiB)\nand is not read;\nthe defaults are used.", config::DefaultSettings()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScenarioRun r;
        sim::SimulatedVisa bus(r.clock);
        const std::filesystem::path settingsPath = records::LocalSettingsPath(r.exeFolder.path());
        test::WriteBytes(settingsPath, c.bytes);

        size_t blocks = 0;
        bool stopPressed = false;
        bool plotsShown = false;
        r.closeWhen = [&](S s, const StateQueue&) {
            if (s == S::Plot && !r.panel->get(ctl::ErrorOut).status) ++blocks;
            if (s == S::Idle && blocks >= 3 && !stopPressed) {
                plotsShown = r.panel->get(ctl::BPlot) && r.panel->get(ctl::BxPlot) && r.panel->get(ctl::ByPlot) &&
                             r.panel->get(ctl::BzPlot);
                r.panel->userInput(ctl::Stop.label, panel::Value{true});
                stopPressed = true;
            }
            return false;
        };
        ASSERT_FALSE(r.run(bus).status);

        EXPECT_EQ(r.services.messages,
                  std::vector<std::string>{"Settings in " + settingsPath.string() + ":\n" + c.fault});
        EXPECT_EQ(r.count(S::ZorvixError), 0u);
        EXPECT_GE(blocks, 3u);
        EXPECT_TRUE(plotsShown);
        ASSERT_TRUE(stopPressed);
        // "X" saved the records in use: one whole record, read back without a word.
        const auto saved = records::ReadSettingsFile(sys::FileInformation(settingsPath), settingsPath,
                                                     config::DefaultSettings(), config::DefaultSettings());
        EXPECT_EQ(saved.notice, "");
        EXPECT_EQ(saved.record, c.applied);
    }
}
