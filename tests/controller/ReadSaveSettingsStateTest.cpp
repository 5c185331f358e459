/*
 * Tests reading and saving the settings file through a headless main routine. Each test builds its
 * own fixture, points "Settings File path" at a file, and calls UIReadSettings or UISaveSettings.
 * It then checks four things: the three config records on the panel, the returned state queue, the
 * Message and ErrorOut controls, and the messages the platform's box received. Reads report
 * problems only in that box. A failed save shows its error through the Message state instead.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "controller/StateCases.h"
#include "platform/system/LineEnds.h"
#include "records/SettingsFile.h"
#include "records/SettingsPath.h"
#include "screen/MainPanelControls.h"
#include "support/MainFixture.h"
#include "support/StatePrinting.h"
#include "support/TestFolders.h"

using namespace hm;
using config::SettingsRecord;
using controller::StateQueue;
using controller::UIState;
namespace ctl = screen::ctl;

namespace {

// A headless main routine whose executable lives in a fresh folder.
struct SettingsFixture {
    test::MainFixture main;
    // This binds to main's folder, so it must stay declared after main. Members initialise in
    // declaration order, and moved above main it would refer to a folder not yet built.
    const test::TempFolder& exeDir = main.exeFolder;
    panel::Panel& panel() { return main.panel(); }
    mainroutine::MainContext& ctx() { return *main.ctx; }
    // The path is derived from the fixture's own executable folder, so no two tests share a
    // settings file.
    std::filesystem::path localPath() const { return records::LocalSettingsPath(exeDir.path()); }
    // "UI: Adjust UIF" and Stop point "Settings File path" here.
    void useLocalFile() { panel().set(ctl::SettingsFilePath, localPath().string()); }
    // Gathers the three records the panel holds into one record, so a test checks them all with
    // one comparison.
    SettingsRecord panelRecords() {
        return SettingsRecord{panel().get(ctl::ZorvixConfig), panel().get(ctl::AlarmConfig),
                              panel().get(ctl::UIFConfig)};
    }
    void setPanelRecords(const SettingsRecord& r) {
        panel().set(ctl::ZorvixConfig, r.zorvixConfig);
        panel().set(ctl::AlarmConfig, r.alarmConfig);
        panel().set(ctl::UIFConfig, r.uifConfig);
    }
};

// Serves both as file content and as prior panel content. The Case tests change single fields of
// it, so each message names only the value they touched.
SettingsRecord UserSettings() {
    SettingsRecord r = config::DefaultSettings();
    r.zorvixConfig = config::ZorvixConfig{2, 3, 13, 0, 0.125, 200, 3338, false, 1};
    r.alarmConfig = config::AlarmConfig{true, 2, 50.0, -50.0, 1, 5.0, 0.0, 4, 9.0, 1.0};
    r.uifConfig = config::UIFConfig{4, 1, true, false, true, false, "/rec/a.txt", "13 characters", "ZX0042", 1};
    return r;
}

}  // namespace

TEST(ReadSettingsState, NoFileGivesTheDefaultsWithoutAMessage) {
    SettingsFixture f;
    f.useLocalFile();
    f.setPanelRecords(UserSettings());
    f.panel().set(ctl::Message, std::string("old text"));
    // An empty queue means the read asks for no follow-up state. A missing file is no error: the
    // old Message text is cleared and ErrorOut stays false.
    EXPECT_TRUE(controller::UIReadSettings(f.ctx()).empty());
    EXPECT_EQ(f.panelRecords(), config::DefaultSettings());
    EXPECT_EQ(f.panel().get(ctl::Message), "");
    EXPECT_FALSE(f.panel().get(ctl::ErrorOut).status);
}

TEST(ReadSettingsState, AGoodFileIsApplied) {
    SettingsFixture f;
    f.useLocalFile();
    // A false status means the write succeeded; asserting it keeps the read from being tested
    // against a file never written.
    ASSERT_FALSE(records::WriteSettingsFile(f.localPath(), UserSettings()).status);
    EXPECT_TRUE(controller::UIReadSettings(f.ctx()).empty());
    EXPECT_EQ(f.panelRecords(), UserSettings());
    EXPECT_EQ(f.panel().get(ctl::Message), "");
}

// A file cut short, at start and after a recall alike: what it holds whole is
// applied, every other element takes the default (zeros hid every plot channel),
// and the platform's box says so. Nothing is queued: the overlay would give way to
// "Initializing..." at once.
TEST(ReadSettingsState, ACutFileAtStartOrRecalledGivesTheDefaultsForWhatItLacksAndTheNotice) {
    for (const bool recalled : {false, true}) {
        SCOPED_TRACE(recalled ? "recalled" : "at start");
        SettingsFixture f;
        // Both cases use a file in the executable folder: the local settings file at start,
        // another name for a recall.
        const auto path = recalled ? f.exeDir / "recalled.set" : f.localPath();
        f.panel().set(ctl::SettingsFilePath, path.string());
        f.setPanelRecords(UserSettings());
        SettingsRecord stored = UserSettings();
        // These flags are cleared only in the stored copy. They lie past the cut, so they must
        // come back with their default values rather than zeros.
        stored.uifConfig.BPlotEnable = stored.uifConfig.ByPlotEnable = false;
        // Only the first 57 bytes are kept, so the notice reports 57 bytes and names Min sDev as
        // the first element lost.
        test::WriteBytes(path, records::FlattenSettings(stored).substr(0, 57));  // within "Min sDev"
        EXPECT_TRUE(controller::UIReadSettings(f.ctx()).empty());
        // The expected record is built from the defaults. Only the elements whole within 57 bytes
        // are taken from the stored record: the whole Zorvix record and the alarm fields up to Max
        // sDev.
        SettingsRecord expected = config::DefaultSettings();
        expected.zorvixConfig = stored.zorvixConfig;
        expected.alarmConfig.Audio = stored.alarmConfig.Audio;
        expected.alarmConfig.AlarmRaw = stored.alarmConfig.AlarmRaw;
        expected.alarmConfig.MaxRaw = stored.alarmConfig.MaxRaw;
        expected.alarmConfig.MinRaw = stored.alarmConfig.MinRaw;
        expected.alarmConfig.AlarmSDev = stored.alarmConfig.AlarmSDev;
        expected.alarmConfig.MaxSDev = stored.alarmConfig.MaxSDev;
        EXPECT_EQ(f.panelRecords(), expected);
        EXPECT_TRUE(f.panel().get(ctl::UIFConfig).BPlotEnable);
        EXPECT_EQ(f.main.services.messages,
                  std::vector<std::string>{"Settings in " + path.string() +
                                           ":\nthe file is cut off after 57 bytes;\nfrom Min sDev on\nthe defaults "
                                           "are used."});
        EXPECT_EQ(f.panel().get(ctl::Message), "");
        EXPECT_FALSE(f.panel().get(ctl::ErrorOut).status);
    }
}

// A file that cannot be read at all is told in the box too; at start the
// defaults apply, after a recall the records in use stay.
TEST(ReadSettingsState, AnUnreadableFileIsToldAndLeavesTheDefaultsOrTheRecordsInUse) {
    for (const bool recalled : {false, true}) {
        SCOPED_TRACE(recalled ? "recalled" : "at start");
        SettingsFixture f;
        const auto path = recalled ? f.exeDir / "recalled.set" : f.localPath();
        // A folder at the settings path makes the read itself fail. The box text and ErrorOut
        // carry the code and the call name that the failed read reports.
        std::filesystem::create_directory(path);
        f.panel().set(ctl::SettingsFilePath, path.string());
        f.setPanelRecords(UserSettings());
        EXPECT_TRUE(controller::UIReadSettings(f.ctx()).empty());
        // At start the defaults replace the panel records. After a recall the records set at 117
        // remain.
        EXPECT_EQ(f.panelRecords(), recalled ? UserSettings() : config::DefaultSettings());
        EXPECT_EQ(f.main.services.messages,
                  std::vector<std::string>{"Error reading " + path.string() +
                                           ":\nCode 8\n\nRead Text\nits settings are not used."});
        EXPECT_EQ(f.panel().get(ctl::ErrorOut), (sys::ErrorRecord{true, 8, "Read Text"}));
    }
}

TEST(ReadSettingsState, ARecalledFileInTheOlderFormatIsApplied) {
    SettingsFixture f;
    const auto recalled = f.exeDir / "old.set";
    SettingsRecord r = UserSettings();
    r.zorvixConfig.AvgCount = 10;  // a flattened LF, stored as CR LF
    r.zorvixConfig.TrigTimeout = 5000;
    r.uifConfig.RecordComment = "ten chars!";
    // The whole flattened text goes through the line-end conversion, binary values included. The
    // read must still give back exactly r.
    test::WriteBytes(recalled, sys::ToTextModeLineEnds(records::FlattenSettings(r)));
    f.panel().set(ctl::SettingsFilePath, recalled.string());
    EXPECT_TRUE(controller::UIReadSettings(f.ctx()).empty());
    EXPECT_EQ(f.panelRecords(), r);
}

// Values the program cannot use take the defaults, and the platform's message box
// (which stays until it is read, unlike the overlay) says which.
TEST(ReadSettingsState, UnusableTriggerValuesTakeTheDefaults) {
    // A quiet NaN stands for a period that cannot be used; the file is written and read with it as
    // it is.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        uint16_t count;
        double period;
        uint16_t averaging;
        std::string line;
    } cases[] = {
        {0, 0.125, 13, "Size 0 (1 to 4096): 25"},
        // "Immediate": the probe is never sent the period, only a number is needed.
        {200, nan, 13, "Period (s) NaN (0.0000E+0 to 1.0000E+5): 4.0000E-2"},
        {200, 0.125, 5000, "Averaging 5000 (1 to 1000): 10"},
    };
    // Each case spoils one value and keeps the rest of UserSettings. The box therefore lists a
    // single line, and only that field returns to its default.
    for (const Case& c : cases) {
        SettingsFixture f;
        f.useLocalFile();
        SettingsRecord r = UserSettings();
        r.zorvixConfig.TrigCount = c.count;
        r.zorvixConfig.TrigPeriod = c.period;
        r.zorvixConfig.AvgCount = c.averaging;
        ASSERT_FALSE(records::WriteSettingsFile(f.localPath(), r).status);
        EXPECT_TRUE(controller::UIReadSettings(f.ctx()).empty());
        const config::ZorvixConfig z = f.panel().get(ctl::ZorvixConfig);
        // The defaults come from the case lines: count 25, period 4.0000E-2 (0.04 s), averaging
        // 10.
        EXPECT_EQ(z.TrigCount, c.count == 0 ? 25 : 200);
        EXPECT_EQ(z.TrigPeriod, std::isnan(c.period) ? 0.04 : 0.125);
        EXPECT_EQ(z.AvgCount, c.averaging == 5000 ? 10 : 13);
        // The timeout is never spoiled in any case, so the stored 3338 must pass through
        // unchanged.
        EXPECT_EQ(z.TrigTimeout, 3338u);
        EXPECT_EQ(f.main.services.messages,
                  std::vector<std::string>{"Settings in " + f.localPath().string() +
                                           ":\nthese values cannot be used;\nthe defaults are used:\n" + c.line});
    }
}

// A recall while an instrument is identified checks the stored unit and range
// against the lists the rings hold, in the same notice; at start (no instrument
// yet) they are left to the first identification.
TEST(ReadSettingsState, AfterAnIdentificationUnitsAndRangeAreCheckedAgainstTheRings) {
    for (const bool identified : {true, false}) {
        SettingsFixture f;
        f.useLocalFile();
        // Only with an instrument identified are the stored ring indexes checked against the ring
        // lists.
        f.ctx().instrumentIdentified = identified;
        // The Range ring gets three items (0 to 2) and Units four (0 to 3). The stored 3 and 4 are
        // each one past the end, so they fall back to index 0 with its label.
        f.panel().setItems(ctl::Range.label, {"Auto", "0.1 T", "1 T"});
        f.panel().setItems(ctl::UnitsNum.label, {"T", "UT", "NT", "ADC"});
        SettingsRecord r = UserSettings();
        r.zorvixConfig.Units = 4;
        r.zorvixConfig.Range = 3;
        // 5 lies beyond 0 to 4 and is checked whether or not an instrument is identified, so its
        // line always ends the notice.
        r.uifConfig.PlaybackDelay = 5;
        ASSERT_FALSE(records::WriteSettingsFile(f.localPath(), r).status);
        EXPECT_TRUE(controller::UIReadSettings(f.ctx()).empty());
        const config::ZorvixConfig z = f.panel().get(ctl::ZorvixConfig);
        EXPECT_EQ(z.Units, identified ? 0 : 4);
        EXPECT_EQ(z.Range, identified ? 0 : 3);
        const std::string lines = identified ? "Units 4 (0 to 3): T\nRange 3 (0 to 2): Auto\n" : "";
        EXPECT_EQ(f.main.services.messages,
                  std::vector<std::string>{"Settings in " + f.localPath().string() +
                                           ":\nthese values cannot be used;\nthe defaults are used:\n" + lines +
                                           "Playback Delay 5 (0 to 4): Hold"});
    }
}

TEST(SaveSettingsState, WritesTheRecordsAndClearsAnOlderError) {
    SettingsFixture f;
    f.useLocalFile();
    f.setPanelRecords(UserSettings());
    f.panel().set(ctl::ErrorOut, sys::ErrorRecord{true, 7, "older"});
    // A good save returns an empty queue, clears the older ErrorOut, and writes exactly the
    // flattened record.
    EXPECT_TRUE(controller::UISaveSettings(f.ctx()).empty());
    EXPECT_FALSE(f.panel().get(ctl::ErrorOut).status);
    EXPECT_EQ(test::ReadBytes(f.localPath()), records::FlattenSettings(UserSettings()));

    // Read back by the next start.
    SettingsFixture next;
    // Copying into a second fixture's own folder models the next start reading the saved file as
    // its local settings.
    std::filesystem::copy_file(f.localPath(), next.localPath());
    next.useLocalFile();
    EXPECT_TRUE(controller::UIReadSettings(next.ctx()).empty());
    EXPECT_EQ(next.panelRecords(), UserSettings());
}

TEST(SaveSettingsState, AFailedWriteShowsTheMessageAndSetsErrorOut) {
    SettingsFixture f;
    // The parent folder does not exist, so the write fails. Unlike a failed read, the save queues
    // the Message state and puts the text on the panel.
    const auto path = f.exeDir / "missing folder" / "s.set";
    f.panel().set(ctl::SettingsFilePath, path.string());
    EXPECT_EQ(controller::UISaveSettings(f.ctx()), StateQueue{UIState::Message});
    EXPECT_EQ(f.panel().get(ctl::Message), "Error writing " + path.string() + ":\nCode 7\n\nWrite Binary");
    EXPECT_EQ(f.panel().get(ctl::ErrorOut), (sys::ErrorRecord{true, 7, "Write Binary"}));
}
