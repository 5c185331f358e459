// The "File" page through whole runs of the application on the simulated probe.
#include <gtest/gtest.h>

#include <string>

#include "platform/sim/SimulatedVisa.h"
#include "records/RecordingFile.h"
#include "records/SettingsFile.h"
#include "records/SettingsPath.h"
#include "screen/InstrumentControls.h"
#include "screen/MainPanelControls.h"
#include "support/ScenarioRun.h"
#include "support/TestFolders.h"

using namespace hm;
using namespace hm::controller;
using S = UIState;
namespace ctl = screen::ctl;

namespace {

std::string FileWithLastBlock(uint32_t last) {
    std::string out(records::kRecordHeaderLine);
    for (uint32_t b = 0; b <= last; ++b)
        out += std::to_string(b) + "\t1.000000\t0.5\t0.5\t0.5\tMT\t25\t2024.05.17 08:03:07.500000000\t0A5C0123\tx\r\n";
    return out;
}

// Settings beside the executable that name `recordFile` with a comment.
void StoreSettings(const test::ScenarioRun& r, const std::filesystem::path& recordFile) {
    config::SettingsRecord s = config::DefaultSettings();
    s.uifConfig.RecordFilePath = recordFile.string();
    s.uifConfig.RecordComment = "bench 3";
    ASSERT_FALSE(records::WriteSettingsFile(records::LocalSettingsPath(r.exeFolder.path()), s).status);
}

// Closes the window a few idle passes after the start-up chain, so that the
// value changes it raised have been handled.
bool SettledAfterStart(const test::ScenarioRun& r, S s) {
    return s == S::Idle && r.count(S::CloseMessage) > 0 && r.count(S::Idle) >= 8;
}

}  // namespace

TEST(RecordingScenario, TheStoredRecordingFileIsIndexedAtStart) {
    test::ScenarioRun r;
    test::TempFolder folder;
    const std::filesystem::path file = folder / "Zorvix_Record.txt";
    test::WriteBytes(file, FileWithLastBlock(41));
    StoreSettings(r, file);
    sim::SimulatedVisa bus(r.clock);
    r.closeWhen = [&](S s, const StateQueue&) { return SettledAfterStart(r, s); };
    ASSERT_FALSE(r.run(bus).status);

    panel::Panel& p = *r.finalPanel;
    EXPECT_EQ(p.get(ctl::RecordFile), file.string());
    EXPECT_EQ(p.get(ctl::RecordComment), "bench 3");
    EXPECT_EQ(p.get(ctl::CurBlock), 42u);
    EXPECT_EQ(p.get(ctl::EndingBlockSlide), 41u);
    EXPECT_EQ(p.get(ctl::EndingBlock), 41u);
    EXPECT_EQ(p.get(ctl::StartingBlockSlide), 0u);
    EXPECT_EQ(p.control(ctl::StartingBlockSlide.label).scale.maximum, 41.0);
    EXPECT_EQ(p.control(ctl::EndingBlockSlide.label).scale.maximum, 41.0);
    for (std::string_view label : screen::kRecordControls)
        EXPECT_EQ(p.control(label).disabled, panel::kEnabled) << label;
    EXPECT_TRUE(r.services.messages.empty());
}

TEST(RecordingScenario, AStoredRecordingFileThatIsGoneLeavesTheFilePageEmpty) {
    test::ScenarioRun r;
    test::TempFolder folder;
    StoreSettings(r, folder / "gone.txt");
    sim::SimulatedVisa bus(r.clock);
    r.closeWhen = [&](S s, const StateQueue&) { return SettledAfterStart(r, s); };
    ASSERT_FALSE(r.run(bus).status);

    panel::Panel& p = *r.finalPanel;
    EXPECT_EQ(p.get(ctl::RecordFile), "");
    EXPECT_EQ(p.get(ctl::RecordComment), "");
    EXPECT_EQ(p.get(ctl::CurBlock), 0u);
    EXPECT_EQ(p.get(ctl::EndingBlock), 0u);
    for (std::string_view label : screen::kRecordControls)
        EXPECT_EQ(p.control(label).disabled, panel::kDisabledGreyed) << label;
    EXPECT_FALSE(p.get(ctl::ErrorOut).status);
    EXPECT_TRUE(r.services.messages.empty());
    EXPECT_FALSE(std::filesystem::exists(folder / "gone.txt"));
}
