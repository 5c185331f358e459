#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "LargestAllocation.h"
#include "platform/system/Files.h"
#include "platform/system/LineEnds.h"
#include "records/SettingsFile.h"
#include "records/SettingsPath.h"
#include "screen/MainPanelControls.h"
#include "support/MainFixture.h"
#include "support/StatePrinting.h"
#include "support/TestFolders.h"

using namespace hm;
using config::SettingsRecord;
using mainroutine::StateQueue;
using mainroutine::UIState;

namespace {

std::string Hex(std::string_view bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (unsigned char b : bytes) {
        if (!out.empty()) out += ' ';
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

std::string Bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s.push_back(static_cast<char>(v));
    return s;
}

// Reads a settings file that exists, falling back to the all-zero record on an error.
records::SettingsReadOutcome Read(const std::filesystem::path& path,
                                  const SettingsRecord& onError = records::ZeroSettings()) {
    return records::ReadSettingsFile(sys::FileInformation(path), path, config::DefaultSettings(), onError);
}

SettingsRecord WithAlarmLimits() {
    SettingsRecord r = config::DefaultSettings();
    r.alarmConfig = config::AlarmConfig{true, 1, 1.5, 2.5, 3, 3.5, 4.5, 2, 5.5, 6.5};
    return r;
}

}  // namespace

TEST(SettingsLayout, DefaultsFlattenToTheStoredHundredBytes) {
    const std::string flat = records::FlattenSettings(config::DefaultSettings());
    ASSERT_EQ(flat.size(), 100u);
    EXPECT_EQ(Hex(flat.substr(0, 24)), "00 00 00 00 0A 00 01 3F A4 7A E1 47 AE 14 7B 00 19 00 00 13 88 01 00 00");
    EXPECT_EQ(flat.substr(24, 55), std::string(55, '\0'));
    EXPECT_EQ(Hex(flat.substr(79)), "00 00 00 02 01 01 01 01 00 00 00 00 00 00 00 00 00 00 00 00 04");
}

TEST(SettingsLayout, TextsCarryASignedBigEndianCountAndNoTerminator) {
    SettingsRecord r = config::DefaultSettings();
    r.uifConfig.RecordFilePath = "ab";
    r.uifConfig.RecordComment = "";
    r.uifConfig.SerialNumber = "Z1";
    const std::string flat = records::FlattenSettings(r);
    ASSERT_EQ(flat.size(), 104u);
    EXPECT_EQ(Hex(flat.substr(87)), "00 00 00 02 61 62 00 00 00 00 00 00 00 02 5A 31 04");
}

TEST(SettingsDefaults, MatchTheStoredDefaults) {
    const SettingsRecord d = config::DefaultSettings();
    EXPECT_EQ(d.zorvixConfig, (config::ZorvixConfig{0, 0, 10, 1, 0.04, 25, 5000, true, 0}));
    EXPECT_EQ(d.alarmConfig, (config::AlarmConfig{false, 0, 0.0, 0.0, 0, 0.0, 0.0, 0, 0.0, 0.0}));
    EXPECT_EQ(d.uifConfig, (config::UIFConfig{0, 2, true, true, true, true, "", "", "", 4}));
}

// Every record comes back unchanged, also those whose flattened form holds a CR byte,
// which the text-mode conversion of older files lost.
TEST(SettingsRoundTrip, RecordsComeBackUnchanged) {
    struct Case {
        const char* name;
        SettingsRecord record;
    };
    auto with = [](auto change) {
        SettingsRecord r = config::DefaultSettings();
        change(r);
        return r;
    };
    const Case cases[] = {
        {"defaults", config::DefaultSettings()},
        {"averaging count 13", with([](SettingsRecord& r) { r.zorvixConfig.AvgCount = 13; })},
        {"13-character comment", with([](SettingsRecord& r) { r.uifConfig.RecordComment = "thirteen char"; })},
        {"time-out 3338 ms (00 00 0D 0A)", with([](SettingsRecord& r) { r.zorvixConfig.TrigTimeout = 3338; })},
        {"texts with CR, LF and CR LF", with([](SettingsRecord& r) {
             r.uifConfig.RecordFilePath = "/data/a\rb";
             r.uifConfig.RecordComment = "line\r\nnext\n";
             r.uifConfig.SerialNumber = "\r";
         })},
        {"alarm limits and every field set", with([](SettingsRecord& r) {
             r = WithAlarmLimits();
             r.zorvixConfig = config::ZorvixConfig{5, 3, 13, 2, 0.000488, 2048, 0x0D0D0D0D, false, 2};
             r.uifConfig = config::UIFConfig{6, 0, false, true, false, true, "/r.txt", "c", "ZX-1", 3};
         })},
    };
    for (const Case& c : cases) {
        test::TempFolder folder;
        const auto path = folder / "s.set";
        ASSERT_FALSE(records::WriteSettingsFile(path, c.record).status) << c.name;
        EXPECT_EQ(test::ReadBytes(path), records::FlattenSettings(c.record)) << c.name << ": stored as flattened";
        const auto outcome = Read(path);
        EXPECT_FALSE(outcome.error.status) << c.name;
        EXPECT_EQ(outcome.message, "") << c.name;
        EXPECT_TRUE(outcome.request.empty()) << c.name;
        EXPECT_EQ(outcome.record, c.record) << c.name;
    }
}

// Files written with the text-mode conversion (every lone LF stored as CR LF) still read.
TEST(SettingsRoundTrip, FilesOfTheOlderTextModeFormatStillRead) {
    SettingsRecord tenByteText = config::DefaultSettings();
    tenByteText.uifConfig.SerialNumber = "0123456789";  // count 00 00 00 0A
    SettingsRecord lineBreaks = WithAlarmLimits();
    lineBreaks.uifConfig.RecordComment = "a\nb\n";
    lineBreaks.zorvixConfig.TrigTimeout = 10;
    for (const SettingsRecord& r : {config::DefaultSettings(), tenByteText, lineBreaks}) {
        test::TempFolder folder;
        const auto path = folder / "old.set";
        const std::string old = sys::ToTextModeLineEnds(records::FlattenSettings(r));
        ASSERT_NE(old.size(), records::FlattenSettings(r).size());
        test::WriteBytes(path, old);
        const auto outcome = Read(path);
        EXPECT_FALSE(outcome.error.status);
        EXPECT_EQ(outcome.record, r);
    }
    // The stored example: the defaults take 101 bytes in that format.
    EXPECT_EQ(sys::ToTextModeLineEnds(records::FlattenSettings(config::DefaultSettings())).size(), 101u);
}

TEST(SettingsRead, AnEmptyFileIsAnErrorAndGivesTheRecordForErrors) {
    test::TempFolder folder;
    const auto path = folder / "empty.set";
    test::WriteBytes(path, "");
    SettingsRecord onError = WithAlarmLimits();
    const auto outcome = Read(path, onError);
    EXPECT_EQ(outcome.error, (sys::ErrorRecord{true, 1, "PDAClusterUnflatten"}));
    EXPECT_EQ(outcome.message, "Error reading " + path.string() + ":\nCode 1\n\nPDAClusterUnflatten");
    EXPECT_EQ(outcome.request, (StateQueue{UIState::FlushSM, UIState::Message, UIState::InitVariables, UIState::Open}));
    EXPECT_EQ(outcome.record, onError);
}

TEST(SettingsRead, AFileCutShortKeepsZeroForWhatIsMissing) {
    test::TempFolder folder;
    const auto path = folder / "short.set";
    const SettingsRecord full = WithAlarmLimits();
    test::WriteBytes(path, records::FlattenSettings(full).substr(0, 61));  // ends after Min sDev
    const auto outcome = Read(path);
    EXPECT_FALSE(outcome.error.status);
    EXPECT_EQ(outcome.message, "");
    SettingsRecord expected = records::ZeroSettings();
    expected.zorvixConfig = full.zorvixConfig;
    expected.alarmConfig = full.alarmConfig;
    expected.alarmConfig.AlarmPP = 0;
    expected.alarmConfig.MaxPP = 0.0;
    expected.alarmConfig.MinPP = 0.0;
    EXPECT_EQ(outcome.record, expected);
}

TEST(SettingsRead, ATextCountBeyondTheDataIsEmptyAndAllocatesNothing) {
    SettingsRecord r = config::DefaultSettings();
    r.uifConfig.SerialNumber = "Z7";
    r.uifConfig.PlaybackDelay = 2;
    std::string flat = records::FlattenSettings(r);
    // The count of "Record file path" (offset 87) claims 0x7FFFFFFF bytes.
    flat.replace(87, 4, Bytes({0x7F, 0xFF, 0xFF, 0xFF}));
    test::TempFolder folder;
    const auto path = folder / "count.set";
    test::WriteBytes(path, flat);

    test::ResetLargestAllocation();
    const auto outcome = Read(path);
    EXPECT_LT(test::LargestAllocation(), 1u << 20);
    // That text stays empty and reading goes on right after its count.
    EXPECT_FALSE(outcome.error.status);
    EXPECT_EQ(outcome.record.uifConfig.RecordFilePath, "");
    EXPECT_EQ(outcome.record.uifConfig.RecordComment, "");
    EXPECT_EQ(outcome.record.uifConfig.SerialNumber, "Z7");
    EXPECT_EQ(outcome.record.uifConfig.PlaybackDelay, 2);
    EXPECT_EQ(outcome.record.zorvixConfig, r.zorvixConfig);
}

TEST(SettingsRead, BytesAfterTheLastElementAreIgnored) {
    test::TempFolder folder;
    const auto path = folder / "long.set";
    const SettingsRecord r = WithAlarmLimits();
    test::WriteBytes(path, records::FlattenSettings(r) + "trailing bytes");
    const auto outcome = Read(path);
    EXPECT_FALSE(outcome.error.status);
    EXPECT_EQ(outcome.record, r);
}

TEST(SettingsRead, NoFileGivesTheDefaultsSilently) {
    test::TempFolder folder;
    const auto path = folder / "missing.set";
    const sys::ErrorRecord info = sys::FileInformation(path);
    EXPECT_EQ(info.code, 7);
    const auto outcome = records::ReadSettingsFile(info, path, config::DefaultSettings(), WithAlarmLimits());
    EXPECT_EQ(outcome.record, config::DefaultSettings());
    EXPECT_EQ(outcome.message, "");
    EXPECT_TRUE(outcome.request.empty());
    EXPECT_FALSE(outcome.error.status);
}

TEST(SettingsRead, AFolderInPlaceOfTheFileIsAReadError) {
    test::TempFolder folder;
    const auto outcome = Read(folder.path());
    EXPECT_EQ(outcome.error, (sys::ErrorRecord{true, 8, "Read Text"}));
    EXPECT_EQ(outcome.request.size(), 4u);
}

// Trigger values the instrument cannot work with are replaced by the defaults' own.
TEST(SettingsRead, UnusableTriggerValuesAreReplaced) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        uint16_t count;
        double period;
        uint16_t expectedCount;
        double expectedPeriod;
    } cases[] = {
        {0, 0.02, 25, 0.02}, {7, nan, 7, 0.04},   {7, 0.0, 7, 0.04},  {7, -0.5, 7, 0.04},
        {7, inf, 7, 0.04},   {0, -inf, 25, 0.04}, {1, 2.79, 1, 2.79},
    };
    for (const Case& c : cases) {
        SettingsRecord r = WithAlarmLimits();
        r.zorvixConfig.TrigCount = c.count;
        r.zorvixConfig.TrigPeriod = c.period;
        r.zorvixConfig.AvgCount = 13;
        test::TempFolder folder;
        const auto path = folder / "t.set";
        ASSERT_FALSE(records::WriteSettingsFile(path, r).status);
        const auto outcome = Read(path);
        EXPECT_EQ(outcome.record.zorvixConfig.TrigCount, c.expectedCount) << c.count << " " << c.period;
        EXPECT_EQ(outcome.record.zorvixConfig.TrigPeriod, c.expectedPeriod) << c.count << " " << c.period;
        EXPECT_EQ(outcome.record.zorvixConfig.AvgCount, 13);
        EXPECT_EQ(outcome.record.alarmConfig, r.alarmConfig);
    }
}

TEST(SettingsWrite, ReplacesALongerFileWholeAndLeavesNoTemporaryFile) {
    test::TempFolder folder;
    const auto path = folder / "s.set";
    test::WriteBytes(path, std::string(500, 'x'));
    ASSERT_FALSE(records::WriteSettingsFile(path, config::DefaultSettings()).status);
    EXPECT_EQ(test::ReadBytes(path), records::FlattenSettings(config::DefaultSettings()));
    size_t entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder.path())) {
        (void)e;
        ++entries;
    }
    EXPECT_EQ(entries, 1u);
}

TEST(SettingsWrite, FailuresCarryTheFileCodeAndWriteBinary) {
    test::TempFolder folder;
    const auto missingFolder = folder / "no such folder" / "s.set";
    EXPECT_EQ(records::WriteSettingsFile(missingFolder, config::DefaultSettings()),
              (sys::ErrorRecord{true, 7, "Write Binary"}));
    EXPECT_EQ(records::WriteSettingsFile("", config::DefaultSettings()), (sys::ErrorRecord{true, 1, "Write Binary"}));
}

// A read-only folder and a read-only file both refuse the write and keep what they hold.
TEST(SettingsWrite, ReadOnlyFolderAndFileAreReported) {
    test::TempFolder folder;
    const auto lockedFolder = folder / "locked";
    std::filesystem::create_directory(lockedFolder);
    const auto inLockedFolder = lockedFolder / "s.set";
    test::WriteBytes(inLockedFolder, "old");
    std::filesystem::permissions(lockedFolder, std::filesystem::perms(0555));
    const auto lockedFile = folder / "locked.set";
    test::WriteBytes(lockedFile, "old");
    std::filesystem::permissions(lockedFile, std::filesystem::perms(0444));
    std::filesystem::permissions(folder.path(), std::filesystem::perms(0777));

    test::MainFixture f;
    test::AsOrdinaryUser user;
    if (!user.ok()) GTEST_SKIP() << "cannot act as an ordinary user";
    for (const auto& path : {inLockedFolder, lockedFile}) {
        const sys::ErrorRecord error = records::WriteSettingsFile(path, config::DefaultSettings());
        EXPECT_EQ(error, (sys::ErrorRecord{true, 8, "Write Binary"})) << path;
        const StateQueue request = records::SaveSettingsResult(*f.ctx, error, path.string());
        EXPECT_EQ(request, StateQueue{UIState::Message});
        EXPECT_EQ(f.panel().get(screen::ctl::Message), "Error writing " + path.string() + ":\nCode 8\n\nWrite Binary");
        EXPECT_EQ(test::ReadBytes(path), "old");
    }
}

TEST(SettingsWrite, NoErrorNoMessage) {
    test::MainFixture f;
    f.panel().set(screen::ctl::Message, std::string("before"));
    EXPECT_TRUE(records::SaveSettingsResult(*f.ctx, {}, "/x.set").empty());
    EXPECT_EQ(f.panel().get(screen::ctl::Message), "before");
}

TEST(SettingsPath, TheFileBesideTheExecutableIsNumberZero) {
    EXPECT_EQ(records::HashString(""), 0);
    EXPECT_EQ(records::HashString("/opt/zorvix"), 0);
    EXPECT_EQ(records::LocalSettingsPath("/A/B"), std::filesystem::path("/A/B/ZorvixSettings_00000000.set"));
    EXPECT_EQ(records::LocalSettingsPath("/"), std::filesystem::path("/ZorvixSettings_00000000.set"));
}
