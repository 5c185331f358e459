// "Settings Save", "Settings Recall" and "Settings Reset" through the idle
// state, with the file dialogs answered by the headless services and the
// simulated probes; and Stop after a recall.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "controller/StateCases.h"
#include "platform/system/Paths.h"
#include "platform/system/RegularFile.h"
#include "records/SettingsEvents.h"
#include "records/SettingsFile.h"
#include "records/SettingsPath.h"
#include "screen/MainPanelControls.h"
#include "support/LiveMain.h"

using namespace hm;
using namespace hm::controller;
using S = UIState;
namespace ctl = screen::ctl;

namespace {

// Builds a dialog answer as if the user picked `path`; `exists` is false when the answer stands
// for a new file still to be written, and the error part keeps its default.
sys::FileDialogResult Chosen(const std::filesystem::path& path, bool exists = true) {
    sys::FileDialogResult r;
    r.path = path;
    r.cancelled = false;
    r.exists = exists;
    return r;
}

// Collects the three config clusters now on the panel into one SettingsRecord, in the order
// zorvix, alarm, UIF, so a whole record can be compared with a file or an expected value.
config::SettingsRecord PanelRecords(panel::Panel& p) {
    return {p.get(ctl::ZorvixConfig), p.get(ctl::AlarmConfig), p.get(ctl::UIFConfig)};
}

// Decodes the file's bytes with the defaults as the fallback and keeps only the record, so a test
// can compare what was written with the panel.
config::SettingsRecord ReadBack(const std::filesystem::path& path) {
    return records::UnflattenSettings(test::ReadBytes(path), config::DefaultSettings()).record;
}

// A record unlike the defaults in every part.
config::SettingsRecord Distinct(const config::SettingsRecord& defaults) {
    config::SettingsRecord r = defaults;
    // Checked after a recall as exactly one ":AVER:COUN 20" sent to the probe.
    r.zorvixConfig.AvgCount = 20;
    r.zorvixConfig.TrigCount = 50;
    // Checked after a recall through the "UnitsSetup" ring showing 1.
    r.zorvixConfig.Units = 1;  // MT
    r.alarmConfig.AlarmRaw = 2;
    r.alarmConfig.MaxRaw = 3000.0;
    // Checked after a recall through "DisplayTypePlot" showing 1.
    r.uifConfig.DisplayType = 1;
    r.uifConfig.RefAxis3D = 0;
    r.uifConfig.ByPlotEnable = false;
    r.uifConfig.RecordComment = "bench 4";
    return r;
}

// Two probes built this way differ only in serial, which is how tests tell their VISA resources
// and transcript entries apart.
sim::InstrumentConfig Probe(const std::string& serial) {
    sim::InstrumentConfig c;
    c.serial = serial;
    return c;
}

// The position of the first transcript entry that satisfies `pred`; the size when none does.
template <class Pred>
size_t FirstEntry(const test::LiveMain& f, Pred pred) {
    // The iterator difference is an index, so two searches can be compared to order events, and a
    // result below the transcript size means a match was found.
    const auto& t = f.bus.transcript();
    return static_cast<size_t>(std::find_if(t.begin(), t.end(), pred) - t.begin());
}

}  // namespace

// The display type and the Bz plot switch are changed after start, so the saved file must carry
// these edits and not the startup values.
TEST(SettingsSave, TheChosenFileGetsTheRecordsInUse) {
    test::LiveMain f;
    f.start();
    panel::Panel& p = f.panel();
    f.input(ctl::DisplayTypeNum.label, panel::Value{uint16_t{2}});
    f.input(ctl::BzPlot.label, panel::Value{false});
    const std::filesystem::path target = f.exeFolder / "copy.set";
    // Answered as a file that does not exist yet, so the save itself must create it.
    f.services.dialogAnswers = {Chosen(target, false)};

    // Saving asks for SaveSettings then FullScreen, and the button springs back to false
    // afterwards.
    EXPECT_EQ(f.input(ctl::SettingsSave.label, panel::Value{true}), (StateQueue{S::SaveSettings, S::FullScreen}));
    EXPECT_FALSE(p.get(ctl::SettingsSave));
    // Exactly one dialog is opened; its start folder, default name, filter, description and title
    // are all checked.
    ASSERT_EQ(f.services.dialogRequests.size(), 1u);
    const sys::FileDialogRequest& asked = f.services.dialogRequests.front();
    EXPECT_EQ(asked.startFolder, sys::DocumentsDir());
    EXPECT_EQ(asked.defaultName, "Zorvix_Settings.set");
    EXPECT_EQ(asked.pattern, "*.set");
    EXPECT_EQ(asked.description, "Zorvix settings files");
    EXPECT_EQ(asked.title, "Settings file name");
    // The chosen path is kept on the panel, and the file decodes to the panel's records, including
    // the two edits made above.
    EXPECT_EQ(p.get(ctl::SettingsFilePath), target.string());
    ASSERT_TRUE(std::filesystem::exists(target));
    EXPECT_EQ(ReadBack(target), PanelRecords(p));
    EXPECT_EQ(ReadBack(target).uifConfig.DisplayType, 2);
    EXPECT_FALSE(ReadBack(target).uifConfig.BzPlotEnable);
}

TEST(SettingsSave, ACancelledOrFailedDialogSavesNothing) {
    sys::FileDialogResult failed = Chosen("/somewhere.set");
    failed.error = {true, 6, "File Dialog"};
    // A default result stands for a cancelled dialog, and `failed` carries an error. Each answer
    // gets a fresh fixture, and neither one may create a file or change the stored path.
    for (const sys::FileDialogResult& answer : {sys::FileDialogResult{}, failed}) {
        test::LiveMain f;
        f.start();
        panel::Panel& p = f.panel();
        const std::string pathBefore = p.get(ctl::SettingsFilePath);
        f.services.dialogAnswers = {answer};
        EXPECT_EQ(f.input(ctl::SettingsSave.label, panel::Value{true}), StateQueue{S::Message});
        EXPECT_EQ(p.get(ctl::Message), "Did not save settings");
        EXPECT_TRUE(p.control(ctl::Message.label).visible);
        EXPECT_EQ(p.get(ctl::SettingsFilePath), pathBefore);
        EXPECT_FALSE(std::filesystem::exists(answer.path));
    }
}

TEST(SettingsRecall, TheChosenFileIsAppliedAndTheProbeSetUpWithIt) {
    test::LiveMain f;
    f.start();
    panel::Panel& p = f.panel();
    config::SettingsRecord stored = Distinct(f.defaults);
    // A recording file to go with the comment: without one the File page shows none.
    stored.uifConfig.RecordFilePath = (f.exeFolder / "bench.txt").string();
    ASSERT_FALSE(sys::CreateEmptyFile(stored.uifConfig.RecordFilePath, "test").status);
    const std::filesystem::path file = f.exeFolder / "bench.set";
    // A status of false means the write succeeded.
    ASSERT_FALSE(records::WriteSettingsFile(file, stored).status);
    f.services.dialogAnswers = {Chosen(file)};
    // Clearing here means `sentCount` counts only commands caused by the recall.
    f.bus.clearTranscript();

    // Recall closes the session, reads the file, reinitialises and reopens. The states run
    // afterwards start with Close and include Init.
    EXPECT_EQ(f.input(ctl::SettingsRecall.label, panel::Value{true}),
              (StateQueue{S::FlushSM, S::Close, S::ReadSettings, S::InitVariables, S::Open}));
    EXPECT_FALSE(p.get(ctl::SettingsRecall));
    ASSERT_EQ(f.services.dialogRequests.size(), 1u);
    // Recall offers no default name, unlike Save's "Zorvix_Settings.set".
    EXPECT_EQ(f.services.dialogRequests.front().defaultName, "");
    EXPECT_EQ(f.services.dialogRequests.front().startFolder, sys::DocumentsDir());
    EXPECT_EQ(f.lastRun.front(), S::Close);
    EXPECT_NE(std::find(f.lastRun.begin(), f.lastRun.end(), S::Init), f.lastRun.end());

    EXPECT_EQ(p.get(ctl::ZorvixConfig), stored.zorvixConfig);
    EXPECT_EQ(p.get(ctl::AlarmConfig), stored.alarmConfig);
    EXPECT_EQ(p.get(ctl::UIFConfig), stored.uifConfig);
    // Controls derived from the record follow it: the display type, the comment, the unit ring and
    // the averaging count sent to the probe.
    EXPECT_EQ(p.get(ctl::DisplayTypePlot), 1);
    EXPECT_EQ(p.get(ctl::RecordComment), "bench 4");
    EXPECT_EQ(p.get(ctl::UnitsSetup), 1);
    EXPECT_EQ(f.sentCount(":AVER:COUN 20"), 1u);
    EXPECT_FALSE(p.get(ctl::Failed));
}

TEST(SettingsRecall, ACancelledDialogOrAMissingFileChangesNothing) {
    sys::FileDialogResult failed = Chosen("/x.set");
    failed.error = {true, 6, "File Dialog"};
    // Three failure paths: a cancelled dialog, a chosen file that does not exist, and a dialog
    // error. In each case the records, the stored path and the bus stay untouched; `answer.path`
    // labels the failing case.
    for (const sys::FileDialogResult& answer : {sys::FileDialogResult{}, Chosen("/no/such.set", false), failed}) {
        test::LiveMain f;
        f.start();
        panel::Panel& p = f.panel();
        const config::SettingsRecord before = PanelRecords(p);
        const std::string pathBefore = p.get(ctl::SettingsFilePath);
        f.services.dialogAnswers = {answer};
        f.bus.clearTranscript();
        EXPECT_EQ(f.input(ctl::SettingsRecall.label, panel::Value{true}), StateQueue{S::Message}) << answer.path;
        EXPECT_EQ(p.get(ctl::Message), "Did not change settings");
        EXPECT_EQ(p.get(ctl::SettingsFilePath), pathBefore);
        EXPECT_EQ(PanelRecords(p), before);
        EXPECT_TRUE(f.sent().empty()) << "the probe stays as it was";
    }
}

// The recalled file names the other probe: the session of the first one is
// closed (reset, asleep) before the second is opened, and none is left open.
TEST(SettingsRecall, AFileOfAnotherProbeClosesTheOldSessionFirst) {
    test::LiveMain f({Probe("0A5C0100"), Probe("0A5C0200")});
    f.start();
    panel::Panel& p = f.panel();
    // Startup connects to the first probe in the list.
    ASSERT_NE(p.get(ctl::VisaResource).find("0A5C0100"), std::string::npos);
    config::SettingsRecord other = f.defaults;
    other.uifConfig.SerialNumber = "0A5C0200";
    const std::filesystem::path file = f.exeFolder / "other.set";
    ASSERT_FALSE(records::WriteSettingsFile(file, other).status);
    f.services.dialogAnswers = {Chosen(file)};
    f.bus.clearTranscript();

    f.input(ctl::SettingsRecall.label, panel::Value{true});
    EXPECT_NE(p.get(ctl::VisaResource).find("0A5C0200"), std::string::npos);
    // The "Serial no." ring shows index 1, the second probe.
    EXPECT_EQ(p.get(ctl::SerialNo), 1);
    EXPECT_EQ(f.bus.openSessionCount(), 1u) << "the first probe's session is closed";
    EXPECT_TRUE(f.bus.instrument("0A5C0100")->asleep());
    // The index of the first ":SYST:SLEE" sent to the first probe; `rfind(..., 0) == 0` is a
    // prefix test.
    const size_t sleepOfFirst = FirstEntry(f, [](const sim::TranscriptEntry& e) {
        return e.resource.find("0A5C0100") != std::string::npos && e.text.rfind(":SYST:SLEE", 0) == 0;
    });
    const size_t firstToSecond =
        FirstEntry(f, [](const sim::TranscriptEntry& e) { return e.resource.find("0A5C0200") != std::string::npos; });
    // The first probe was put to sleep before any traffic to the second, and the second was
    // contacted at all.
    EXPECT_LT(sleepOfFirst, firstToSecond);
    EXPECT_LT(firstToSecond, f.bus.transcript().size());
    EXPECT_FALSE(p.get(ctl::Failed));
}

TEST(SettingsReset, DefaultsWithTheSelectedProbeAndTheSessionOpenedAfresh) {
    test::LiveMain f({Probe("0A5C0100"), Probe("0A5C0200")});
    config::SettingsRecord secondProbe = f.defaults;
    secondProbe.uifConfig.SerialNumber = "0A5C0200";
    const std::filesystem::path beside = records::LocalSettingsPath(f.exeFolder.path());
    // Written before `start`, so startup selects the second probe from this file.
    ASSERT_FALSE(records::WriteSettingsFile(beside, secondProbe).status);
    f.start();
    panel::Panel& p = f.panel();
    ASSERT_EQ(p.get(ctl::SerialNo), 1);
    ASSERT_NE(p.get(ctl::VisaResource).find("0A5C0200"), std::string::npos);
    const config::SettingsRecord changed = Distinct(f.defaults);
    // The panel is made to differ from the defaults in every part, so the reset must overwrite all
    // three clusters.
    p.set(ctl::ZorvixConfig, changed.zorvixConfig);
    p.set(ctl::AlarmConfig, changed.alarmConfig);
    p.set(ctl::UIFConfig, changed.uifConfig);
    const std::string pathBefore = p.get(ctl::SettingsFilePath);
    f.bus.clearTranscript();

    // Unlike recall, reset reads no file, so there is no ReadSettings.
    EXPECT_EQ(f.input(ctl::SettingsReset.label, panel::Value{true}),
              (StateQueue{S::FlushSM, S::Close, S::InitVariables, S::Open}));
    EXPECT_FALSE(p.get(ctl::SettingsReset));
    // Defaults, except that the serial of the probe now selected is kept.
    config::SettingsRecord expected = f.defaults;
    expected.uifConfig.SerialNumber = "0A5C0200";
    EXPECT_EQ(PanelRecords(p), expected);
    EXPECT_EQ(p.get(ctl::SettingsFilePath), pathBefore) << "no file is touched";
    // The settings file beside the executable is not rewritten by the reset.
    EXPECT_EQ(ReadBack(beside), secondProbe);
    EXPECT_EQ(f.lastRun.front(), S::Close);
    EXPECT_NE(p.get(ctl::VisaResource).find("0A5C0200"), std::string::npos);
    EXPECT_EQ(f.bus.openSessionCount(), 1u);
    EXPECT_EQ(f.sentCount(":AVER:COUN 10"), 1u) << "set up again with the defaults";
    EXPECT_EQ(p.get(ctl::DisplayTypeNum), 0);
}

TEST(SettingsReset, WithoutAProbeTheSerialNumberIsEmpty) {
    // No probes at all, so after the reset the controller searches again and reaches NoInstrument.
    test::LiveMain f(std::vector<sim::InstrumentConfig>{});
    f.start();
    panel::Panel& p = f.panel();
    config::UIFConfig uif = p.get(ctl::UIFConfig);
    // An arbitrary serial that the reset must clear, since no probe is present.
    uif.SerialNumber = "0A5C0999";
    p.set(ctl::UIFConfig, uif);
    f.input(ctl::SettingsReset.label, panel::Value{true});
    EXPECT_EQ(p.get(ctl::UIFConfig).SerialNumber, "");
    EXPECT_NE(std::find(f.lastRun.begin(), f.lastRun.end(), S::NoInstrument), f.lastRun.end()) << "searched again";
}

TEST(SettingsRecall, StopAfterwardsSavesBesideTheExecutableNotIntoTheRecalledFile) {
    test::LiveMain f;
    f.start();
    const std::filesystem::path file = f.exeFolder / "bench.set";
    const config::SettingsRecord stored = Distinct(f.defaults);
    ASSERT_FALSE(records::WriteSettingsFile(file, stored).status);
    const std::string recalledBytes = test::ReadBytes(file);
    f.services.dialogAnswers = {Chosen(file)};
    f.input(ctl::SettingsRecall.label, panel::Value{true});
    // Changed after the recall, so the later save must reflect the panel rather than the recalled
    // file.
    f.input(ctl::DisplayTypeNum.label, panel::Value{uint16_t{2}});

    f.input(ctl::Stop.label, panel::Value{true});
    // Stop saves, closes the session and resets the UI, in that order.
    EXPECT_EQ(f.lastRun, (std::vector<S>{S::SaveSettings, S::Close, S::ResetUIF}));
    // The recalled file stays byte for byte as it was; the save goes to the local settings path,
    // which now holds DisplayType 2 and the recalled zorvix config.
    EXPECT_EQ(test::ReadBytes(file), recalledBytes);
    const config::SettingsRecord beside = ReadBack(records::LocalSettingsPath(f.exeFolder.path()));
    EXPECT_EQ(beside.uifConfig.DisplayType, 2);
    EXPECT_EQ(beside.zorvixConfig, stored.zorvixConfig);
    EXPECT_EQ(f.bus.openSessionCount(), 0u);
}
