#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <thread>

#include "platform/system/Files.h"
#include "platform/system/LineEnds.h"
#include "records/RecordingFile.h"
#include "records/SettingsFile.h"
#include "records/SettingsPath.h"
#include "screen/MainPanelControls.h"
#include "support/AllocationWatch.h"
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

// Reads a settings file that exists, falling back to `onError` when it cannot be read.
records::SettingsReadOutcome Read(const std::filesystem::path& path,
                                  const SettingsRecord& onError = config::DefaultSettings()) {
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
             r.zorvixConfig = config::ZorvixConfig{5, 3, 13, 2, 0.0015, 2048, 0x0D0D0D0D, false, 2};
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
        EXPECT_EQ(outcome.notice, "") << c.name;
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
        EXPECT_EQ(outcome.notice, "");
        EXPECT_EQ(outcome.record, r);
    }
    // The stored example: the defaults take 101 bytes in that format.
    EXPECT_EQ(sys::ToTextModeLineEnds(records::FlattenSettings(config::DefaultSettings())).size(), 101u);
}

// A file of today's form that is not exactly one record long (damaged, or with bytes
// after the record) is read as stored: only a file whose every CR and LF stands in a
// CR LF pair can be of the older form, and only that one goes through the conversion.
TEST(SettingsRead, OnlyAFileThatLooksOfTheOlderFormIsConverted) {
    auto with = [](auto change) {
        SettingsRecord r = WithAlarmLimits();
        change(r);
        return r;
    };
    struct Case {
        const char* name;
        SettingsRecord record;
        int extraBytes;  // bytes cut off (negative) or added after the record
    } cases[] = {
        {"averaging count 13 (a lone CR), one byte short",
         with([](SettingsRecord& r) { r.zorvixConfig.AvgCount = 13; }), -1},
        {"time-out 10 ms (a lone LF), one byte short", with([](SettingsRecord& r) { r.zorvixConfig.TrigTimeout = 10; }),
         -1},
        {"averaging count 13, bytes added", with([](SettingsRecord& r) { r.zorvixConfig.AvgCount = 13; }), 5},
        {"CR LF pair and a lone CR in a comment, one byte short",
         with([](SettingsRecord& r) { r.uifConfig.RecordComment = "a\r\nb\rc"; }), -1},
    };
    for (const Case& c : cases) {
        std::string flat = records::FlattenSettings(c.record);
        if (c.extraBytes < 0)
            flat.resize(flat.size() - 1);
        else
            flat += std::string(static_cast<size_t>(c.extraBytes), 'x');
        test::TempFolder folder;
        const auto path = folder / "s.set";
        test::WriteBytes(path, flat);
        const auto outcome = Read(path);
        EXPECT_FALSE(outcome.error.status) << c.name;
        EXPECT_EQ(outcome.record.zorvixConfig, c.record.zorvixConfig) << c.name;
        EXPECT_EQ(outcome.record.alarmConfig, c.record.alarmConfig) << c.name;
        EXPECT_EQ(outcome.record.uifConfig.RecordComment, c.record.uifConfig.RecordComment) << c.name;
    }
}

TEST(SettingsRead, OlderFormatIsRecognisedByItsLineEndPairs) {
    EXPECT_TRUE(records::OnlyLineEndPairs(""));
    EXPECT_TRUE(records::OnlyLineEndPairs("ab"));
    EXPECT_TRUE(records::OnlyLineEndPairs("\r\n"));
    EXPECT_TRUE(records::OnlyLineEndPairs("a\r\nb\r\n\r\n"));
    EXPECT_FALSE(records::OnlyLineEndPairs("\r"));
    EXPECT_FALSE(records::OnlyLineEndPairs("\n"));
    EXPECT_FALSE(records::OnlyLineEndPairs("a\r\nb\n"));
    EXPECT_FALSE(records::OnlyLineEndPairs("\r\r\n"));
    EXPECT_FALSE(records::OnlyLineEndPairs("\n\r"));
}

namespace {

// A record whose every element but the trigger source differs from the
// defaults' own and which the program can use as it is, with texts of 11, 7 and
// 6 bytes: 124 bytes flattened. (The timer is the one source that goes with the
// defaults' continuous start, which a file cut after the source gives.)
SettingsRecord EveryElementSet() {
    SettingsRecord r;
    r.zorvixConfig = config::ZorvixConfig{1, 2, 7, 1, 0.125, 200, 3000, false, 1};
    r.alarmConfig = config::AlarmConfig{true, 2, 50.0, -50.0, 1, 5.0, 0.5, 4, 9.0, 1.0};
    r.uifConfig = config::UIFConfig{4, 1, false, false, false, false, "/rec/ab.txt", "comment", "ZX0042", 1};
    return r;
}

template <auto Part, auto Element>
void CopyElement(SettingsRecord& to, const SettingsRecord& from) {
    (to.*Part).*Element = (from.*Part).*Element;
}

using config::AlarmConfig;
using config::UIFConfig;
using config::ZorvixConfig;
constexpr auto Z = &SettingsRecord::zorvixConfig;
constexpr auto A = &SettingsRecord::alarmConfig;
constexpr auto U = &SettingsRecord::uifConfig;

// The elements of EveryElementSet() in file order, with the bytes each takes.
struct Element {
    const char* name;
    size_t bytes;
    void (*copy)(SettingsRecord& to, const SettingsRecord& from);
};
const Element kElements[] = {
    {"Units", 1, CopyElement<Z, &ZorvixConfig::Units>},
    {"Range", 2, CopyElement<Z, &ZorvixConfig::Range>},
    {"Averaging", 2, CopyElement<Z, &ZorvixConfig::AvgCount>},
    {"Trigger", 2, CopyElement<Z, &ZorvixConfig::TrigSource>},
    {"Period (s)", 8, CopyElement<Z, &ZorvixConfig::TrigPeriod>},
    {"Size", 2, CopyElement<Z, &ZorvixConfig::TrigCount>},
    {"Timeout (ms)", 4, CopyElement<Z, &ZorvixConfig::TrigTimeout>},
    {"Trigger cont.", 1, CopyElement<Z, &ZorvixConfig::TrigContinuous>},
    {"Compression", 2, CopyElement<Z, &ZorvixConfig::Compression>},
    {"Audio", 1, CopyElement<A, &AlarmConfig::Audio>},
    {"Alarm Raw", 2, CopyElement<A, &AlarmConfig::AlarmRaw>},
    {"Max Raw", 8, CopyElement<A, &AlarmConfig::MaxRaw>},
    {"Min Raw", 8, CopyElement<A, &AlarmConfig::MinRaw>},
    {"Alarm sDev", 2, CopyElement<A, &AlarmConfig::AlarmSDev>},
    {"Max sDev", 8, CopyElement<A, &AlarmConfig::MaxSDev>},
    {"Min sDev", 8, CopyElement<A, &AlarmConfig::MinSDev>},
    {"Alarm P-P", 2, CopyElement<A, &AlarmConfig::AlarmPP>},
    {"Max P-P", 8, CopyElement<A, &AlarmConfig::MaxPP>},
    {"Min P-P", 8, CopyElement<A, &AlarmConfig::MinPP>},
    {"Display Type", 2, CopyElement<U, &UIFConfig::DisplayType>},
    {"3D Ref Axis", 2, CopyElement<U, &UIFConfig::RefAxis3D>},
    {"B Plot", 1, CopyElement<U, &UIFConfig::BPlotEnable>},
    {"Bx Plot", 1, CopyElement<U, &UIFConfig::BxPlotEnable>},
    {"By Plot", 1, CopyElement<U, &UIFConfig::ByPlotEnable>},
    {"Bz Plot", 1, CopyElement<U, &UIFConfig::BzPlotEnable>},
    {"Record file", 4 + 11, CopyElement<U, &UIFConfig::RecordFilePath>},
    {"Record comment", 4 + 7, CopyElement<U, &UIFConfig::RecordComment>},
    {"Serial no.", 4 + 6, CopyElement<U, &UIFConfig::SerialNumber>},
    {"Playback Delay", 1, CopyElement<U, &UIFConfig::PlaybackDelay>},
};

// The defaults with the first `count` elements of `stored`.
SettingsRecord FirstElementsOf(const SettingsRecord& stored, size_t count) {
    SettingsRecord r = config::DefaultSettings();
    for (size_t i = 0; i < count; ++i) kElements[i].copy(r, stored);
    return r;
}

std::string FileNotice(const std::filesystem::path& path, const std::string& fault) {
    return "Settings in " + path.string() + ":\n" + fault;
}

}  // namespace

// A file that ends within the record, holds none or more than one: every element
// it does not hold whole takes the default (zeros hid every plot channel and set
// the alarm limits to 0, and "X" saved them), every element it holds whole keeps
// its value, and the notice says what was wrong with the file.
TEST(SettingsRead, ACutEmptyOrLongFileGivesTheDefaultsForWhatItLacksAndSaysSo) {
    const SettingsRecord stored = EveryElementSet();
    const std::string flat = records::FlattenSettings(stored);
    ASSERT_EQ(flat.size(), 124u);
    const size_t all = std::size(kElements);

    struct Case {
        std::string name;
        std::string bytes;
        size_t elementsKept;
        std::string fault;  // the notice's words after "Settings in <path>:\n"
    };
    std::vector<Case> cases = {
        {"empty", "", 0, "the file is empty;\nthe defaults are used."},
        {"one byte over", flat + "x", all, "the file is too long by 1 byte;\nthe bytes after its record\nare ignored."},
        {"a second record after the first", flat + flat, all,
         "the file is too long by 124 bytes;\nthe bytes after its record\nare ignored."},
        {"2 MB", flat + std::string(2'000'000 - flat.size(), '\0'), 0,
         "the file is too long (over 1 MiB)\nand is not read;\nthe defaults are used."},
    };
    // Cut at the start of every element, and one byte before its end.
    size_t offset = 0;
    for (size_t i = 0; i < all; ++i) {
        for (size_t cut : {offset, offset + kElements[i].bytes - 1}) {
            if (cut == 0) continue;  // the empty file above
            const std::string count = std::to_string(cut) + (cut == 1 ? " byte" : " bytes");
            cases.push_back({"cut after " + count, flat.substr(0, cut), i,
                             "the file is cut off after " + count + ";\nfrom " + kElements[i].name +
                                 " on\nthe defaults are used."});
        }
        offset += kElements[i].bytes;
    }
    ASSERT_EQ(offset, flat.size());

    for (const Case& c : cases) {
        test::TempFolder folder;
        const auto path = folder / "s.set";
        test::WriteBytes(path, c.bytes);
        const auto outcome = Read(path, WithAlarmLimits());
        EXPECT_FALSE(outcome.error.status) << c.name;
        EXPECT_EQ(outcome.notice, FileNotice(path, c.fault)) << c.name;
        EXPECT_EQ(outcome.record, FirstElementsOf(stored, c.elementsKept)) << c.name;
    }
}

// A text whose count claims more bytes than follow ends the reading there, as
// any cut does, and nothing is allocated for the count.
TEST(SettingsRead, ATextCountBeyondTheDataEndsTheReadingAndAllocatesNothing) {
    SettingsRecord r = WithAlarmLimits();
    r.uifConfig.SerialNumber = "Z7";
    r.uifConfig.PlaybackDelay = 2;
    std::string flat = records::FlattenSettings(r);
    // The count of "Record file" (offset 87) claims 0x7FFFFFFF bytes.
    flat.replace(87, 4, Bytes({0x7F, 0xFF, 0xFF, 0xFF}));
    test::TempFolder folder;
    const auto path = folder / "count.set";
    test::WriteBytes(path, flat);

    test::ResetAllocationWatch();
    const auto outcome = Read(path);
    EXPECT_LT(test::LargestAllocation(), 1u << 20);
    EXPECT_FALSE(outcome.error.status);
    SettingsRecord expected = r;
    expected.uifConfig.SerialNumber = "";
    expected.uifConfig.PlaybackDelay = 4;
    EXPECT_EQ(outcome.record, expected);
    EXPECT_EQ(outcome.notice, FileNotice(path,
                                         "the file is cut off after 102 bytes;\nfrom Record file on\nthe "
                                         "defaults are used."));
}

// The first start: no file yet is no fault, and nothing is said.
TEST(SettingsRead, NoFileGivesTheDefaultsSilently) {
    test::TempFolder folder;
    const auto path = folder / "missing.set";
    const sys::ErrorRecord info = sys::FileInformation(path);
    EXPECT_EQ(info.code, 7);
    const auto outcome = records::ReadSettingsFile(info, path, config::DefaultSettings(), WithAlarmLimits());
    EXPECT_EQ(outcome.record, config::DefaultSettings());
    EXPECT_EQ(outcome.notice, "");
    EXPECT_FALSE(outcome.error.status);
}

TEST(SettingsRead, AFolderInPlaceOfTheFileIsAReadErrorAndSaidSo) {
    test::TempFolder folder;
    const auto outcome = Read(folder.path(), WithAlarmLimits());
    EXPECT_EQ(outcome.error, (sys::ErrorRecord{true, 8, "Read Text"}));
    EXPECT_EQ(outcome.notice,
              "Error reading " + folder.path().string() + ":\nCode 8\n\nRead Text\nits settings are not used.");
    EXPECT_EQ(outcome.record, WithAlarmLimits());
}

namespace {

// Opens and closes the FIFO's writing end now and then, so that a read that
// waits for a writer (the fault) ends with an empty file instead of hanging the test.
class FifoWriterNowAndThen {
  public:
    explicit FifoWriterNowAndThen(std::filesystem::path fifo)
        : thread_([this, fifo] {
              while (!done_) {
                  const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
                  if (fd >= 0) ::close(fd);
                  std::this_thread::sleep_for(std::chrono::milliseconds(20));
              }
          }) {}
    ~FifoWriterNowAndThen() {
        done_ = true;
        thread_.join();
    }

  private:
    std::atomic<bool> done_{false};
    std::thread thread_;
};

}  // namespace

// Only a regular file is read: anything else at the settings path is a read error,
// told at once, and the defaults (or the records in use) stay.
TEST(SettingsRead, AFifoOrADeviceAtThePathIsAReadErrorAndNeverWaits) {
    test::TempFolder folder;
    const auto fifo = folder / "fifo.set";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto zeroDevice = folder / "zero.set";
    std::filesystem::create_symlink("/dev/zero", zeroDevice);
    FifoWriterNowAndThen writer(fifo);
    for (const auto& path : {fifo, zeroDevice}) {
        const auto outcome = Read(path, WithAlarmLimits());
        EXPECT_EQ(outcome.error, (sys::ErrorRecord{true, 8, "Read Text"})) << path;
        EXPECT_EQ(outcome.notice,
                  "Error reading " + path.string() + ":\nCode 8\n\nRead Text\nits settings are not used.");
        EXPECT_EQ(outcome.record, WithAlarmLimits());
    }
}

TEST(SettingsRead, AFileLargerThanOneMebibyteIsNotRead) {
    struct Case {
        const char* name;
        uint64_t size;
        bool read;
    } cases[] = {
        {"exactly 1 MiB", 1u << 20, true},
        {"one byte more", (1u << 20) + 1, false},
        {"2 GiB (sparse)", uint64_t{2} << 30, false},
    };
    for (const Case& c : cases) {
        test::TempFolder folder;
        const auto path = folder / "big.set";
        const SettingsRecord r = WithAlarmLimits();
        test::WriteBytes(path, records::FlattenSettings(r));
        std::filesystem::resize_file(path, c.size);

        test::ResetAllocationWatch();
        const auto outcome = Read(path, WithAlarmLimits());
        EXPECT_FALSE(outcome.error.status) << c.name;
        if (c.read) {
            EXPECT_EQ(outcome.record, r) << c.name;
        } else {
            EXPECT_EQ(outcome.notice, FileNotice(path,
                                                 "the file is too long (over 1 MiB)\nand is not read;\nthe "
                                                 "defaults are used."))
                << c.name;
            EXPECT_EQ(outcome.record, config::DefaultSettings()) << c.name;
            EXPECT_LT(test::LargestAllocation(), 1u << 16) << c.name;
        }
    }
}

namespace {
// The notice of a file whose values were replaced, with one line per value.
std::string Notice(const std::filesystem::path& path, std::initializer_list<std::string> lines) {
    std::string text = "Settings in " + path.string() + ":\nthese values cannot be used;\nthe defaults are used:";
    for (const std::string& line : lines) text += "\n" + line;
    return text;
}
}  // namespace

// An averaging count outside the probe's 1 to 1000 takes the defaults' own, and
// the notice says so; the other elements are kept.
TEST(SettingsRead, AveragingCountOutsideTheProbesRangeIsReplacedWithANotice) {
    struct Case {
        uint16_t count;
        uint16_t expected;
        std::string line;  // "" when kept
    } cases[] = {
        {0, 10, "Averaging 0 (1 to 1000): 10"},
        {1, 1, ""},
        {13, 13, ""},
        {1000, 1000, ""},
        {1001, 10, "Averaging 1001 (1 to 1000): 10"},
        {5000, 10, "Averaging 5000 (1 to 1000): 10"},
        {65535, 10, "Averaging 65535 (1 to 1000): 10"},
    };
    for (const Case& c : cases) {
        SettingsRecord r = WithAlarmLimits();
        r.zorvixConfig.AvgCount = c.count;
        test::TempFolder folder;
        const auto path = folder / "a.set";
        ASSERT_FALSE(records::WriteSettingsFile(path, r).status);
        const auto outcome = Read(path);
        EXPECT_EQ(outcome.record.zorvixConfig.AvgCount, c.expected) << c.count;
        EXPECT_EQ(outcome.record.zorvixConfig.TrigCount, r.zorvixConfig.TrigCount);
        EXPECT_EQ(outcome.record.zorvixConfig.Range, r.zorvixConfig.Range);
        EXPECT_EQ(outcome.notice, c.line.empty() ? "" : Notice(path, {c.line})) << c.count;
        EXPECT_FALSE(outcome.error.status);
    }
}

// Trigger values the instrument cannot work with are replaced by the defaults'
// own, and the notice names each with the probe's limits.
TEST(SettingsRead, UnusableTriggerValuesAreReplacedWithANotice) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Measuring continuously on the timer (the stored defaults): 0.000435 to 2.79 s.
    const std::string periodLimits = " (4.3500E-4 to 2.7900E+0): 4.0000E-2";
    struct Case {
        uint16_t count;
        double period;
        uint16_t expectedCount;
        double expectedPeriod;
        std::vector<std::string> lines;
    } cases[] = {
        {0, 0.02, 25, 0.02, {"Size 0 (1 to 4096): 25"}},
        {7, nan, 7, 0.04, {"Period (s) NaN" + periodLimits}},
        {7, 0.0, 7, 0.04, {"Period (s) 0.0000E+0" + periodLimits}},
        {7, -0.5, 7, 0.04, {"Period (s) -5.0000E-1" + periodLimits}},
        {7, inf, 7, 0.04, {"Period (s) Inf" + periodLimits}},
        {0, -inf, 25, 0.04, {"Size 0 (1 to 4096): 25", "Period (s) -Inf" + periodLimits}},
        {1, 2.79, 1, 2.79, {}},
        {7, 1e-9, 7, 0.04, {"Period (s) 1.0000E-9" + periodLimits}},
        {7, 2e-8, 7, 0.04, {"Period (s) 2.0000E-8" + periodLimits}},
        {7, 1.0 / 24e6, 7, 0.04, {"Period (s) 4.1667E-8" + periodLimits}},
        // The limits in whole ticks of the 24 MHz timer: 10440 ticks is the shortest.
        {7, 0.000435, 7, 0.000435, {}},
        {7, 10439.0 / 24e6, 7, 0.04, {"Period (s) 4.3496E-4" + periodLimits}},
        // The timer counts no further than 2.79 s.
        {7, 2.8, 7, 0.04, {"Period (s) 2.8000E+0" + periodLimits}},
        {7, 50.0, 7, 0.04, {"Period (s) 5.0000E+1" + periodLimits}},
        {7, 100000.0, 7, 0.04, {"Period (s) 1.0000E+5" + periodLimits}},
        {7, 100001.0, 7, 0.04, {"Period (s) 1.0000E+5" + periodLimits}},
        // The largest block the instrument holds is kept; a larger one is refused.
        {4096, 0.02, 4096, 0.02, {}},
        {4097, 0.02, 25, 0.02, {"Size 4097 (1 to 4096): 25"}},
        {65535, 0.02, 25, 0.02, {"Size 65535 (1 to 4096): 25"}},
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
        std::string expectedNotice;
        if (!c.lines.empty()) {
            expectedNotice = Notice(path, {});
            for (const std::string& line : c.lines) expectedNotice += "\n" + line;
        }
        EXPECT_EQ(outcome.notice, expectedNotice) << c.count << " " << c.period;
    }
}

namespace {

// One stored record read back: what it became and the notice's lines.
struct ReadBack {
    SettingsRecord record;
    std::string notice;
    std::string expectedNotice;
};

ReadBack ReadBackWritten(const SettingsRecord& stored, const std::vector<std::string>& lines,
                         const records::InstrumentLists* lists = nullptr) {
    test::TempFolder folder;
    const auto path = folder / "u.set";
    EXPECT_FALSE(records::WriteSettingsFile(path, stored).status);
    const auto outcome = records::ReadSettingsFile(sys::FileInformation(path), path, config::DefaultSettings(),
                                                   WithAlarmLimits(), lists);
    EXPECT_FALSE(outcome.error.status);
    std::string expected;
    if (!lines.empty()) expected = Notice(path, {});
    for (const std::string& line : lines) expected += "\n" + line;
    return {outcome.record, outcome.notice, expected};
}

const std::string kTriggerItems = " (Timer, cont. / Timer / Immediate / Bus): Timer, cont.";

}  // namespace

// Every element the program cannot use takes the default's own and is named in
// the notice; the other elements are kept. A trigger pair the setup never offers
// fails every block; a ring past its items shows blank; a NaN limit never fires;
// a comment longer than a record line makes every "Record" fail.
TEST(SettingsRead, EveryUnusableElementIsReplacedAndNamed) {
    using Change = std::function<void(SettingsRecord&)>;
    const std::string longest(records::kMaxRecordCommentBytes, 'c');
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        Change stored;    // made to WithAlarmLimits()
        Change expected;  // made to the stored record
        std::vector<std::string> lines;
    } cases[] = {
        {"trigger source 7",
         [](SettingsRecord& r) { r.zorvixConfig.TrigSource = 7; },
         [](SettingsRecord& r) { r.zorvixConfig.TrigSource = 1; },
         {"Trigger 7" + kTriggerItems}},
        {"Immediate with the continuous start",
         [](SettingsRecord& r) {
             r.zorvixConfig.TrigSource = 0;
             r.zorvixConfig.TrigContinuous = true;
         },
         [](SettingsRecord& r) { r.zorvixConfig.TrigSource = 1; },
         {"Trigger Immediate, cont." + kTriggerItems}},
        {"Bus with the continuous start",
         [](SettingsRecord& r) {
             r.zorvixConfig.TrigSource = 2;
             r.zorvixConfig.TrigContinuous = true;
         },
         [](SettingsRecord& r) { r.zorvixConfig.TrigSource = 1; },
         {"Trigger Bus, cont." + kTriggerItems}},
        {"compression 3",
         [](SettingsRecord& r) { r.zorvixConfig.Compression = 3; },
         [](SettingsRecord& r) { r.zorvixConfig.Compression = 0; },
         {"Compression 3 (0 to 2): 1:1"}},
        {"display type 7",
         [](SettingsRecord& r) { r.uifConfig.DisplayType = 7; },
         [](SettingsRecord& r) { r.uifConfig.DisplayType = 0; },
         {"Display Type 7 (0 to 6): Raw"}},
        {"3D reference axis 3",
         [](SettingsRecord& r) { r.uifConfig.RefAxis3D = 3; },
         [](SettingsRecord& r) { r.uifConfig.RefAxis3D = 2; },
         {"3D Ref Axis 3 (0 to 2): Bz"}},
        {"playback delay 5",
         [](SettingsRecord& r) { r.uifConfig.PlaybackDelay = 5; },
         [](SettingsRecord& r) { r.uifConfig.PlaybackDelay = 4; },
         {"Playback Delay 5 (0 to 4): Hold"}},
        {"raw alarm channel 5",
         [](SettingsRecord& r) { r.alarmConfig.AlarmRaw = 5; },
         [](SettingsRecord& r) { r.alarmConfig.AlarmRaw = 0; },
         {"Alarm Raw 5 (0 to 4): OFF"}},
        {"sDev alarm channel 65535",
         [](SettingsRecord& r) { r.alarmConfig.AlarmSDev = 65535; },
         [](SettingsRecord& r) { r.alarmConfig.AlarmSDev = 0; },
         {"Alarm sDev 65535 (0 to 4): OFF"}},
        {"P-P alarm channel 9",
         [](SettingsRecord& r) { r.alarmConfig.AlarmPP = 9; },
         [](SettingsRecord& r) { r.alarmConfig.AlarmPP = 0; },
         {"Alarm P-P 9 (0 to 4): OFF"}},
        {"a limit that is not a number",
         [&](SettingsRecord& r) { r.alarmConfig.MaxRaw = nan; },
         [](SettingsRecord& r) { r.alarmConfig.MaxRaw = 0.0; },
         {"Max Raw NaN (a number): 0"}},
        {"every limit not a number",
         [&](SettingsRecord& r) {
             r.alarmConfig.MinRaw = r.alarmConfig.MaxSDev = r.alarmConfig.MinSDev = nan;
             r.alarmConfig.MaxPP = r.alarmConfig.MinPP = -nan;
         },
         [](SettingsRecord& r) {
             r.alarmConfig.MinRaw = r.alarmConfig.MaxSDev = r.alarmConfig.MinSDev = 0.0;
             r.alarmConfig.MaxPP = r.alarmConfig.MinPP = 0.0;
         },
         {"Min Raw NaN (a number): 0", "Max sDev NaN (a number): 0", "Min sDev NaN (a number): 0",
          "Max P-P NaN (a number): 0", "Min P-P NaN (a number): 0"}},
        // An infinite limit is no limit on its side, and compares as such.
        {"infinite limits are kept",
         [&](SettingsRecord& r) {
             r.alarmConfig.MaxRaw = inf;
             r.alarmConfig.MinRaw = -inf;
         },
         [](SettingsRecord&) {},
         {}},
        {"the longest comment a line carries is kept",
         [&](SettingsRecord& r) { r.uifConfig.RecordComment = longest; },
         [](SettingsRecord&) {},
         {}},
        {"a comment one byte longer",
         [&](SettingsRecord& r) { r.uifConfig.RecordComment = longest + "c"; },
         [](SettingsRecord& r) { r.uifConfig.RecordComment = ""; },
         {"Record comment 64857 bytes (at most 64856 bytes): empty"}},
        {"a comment of 1 MB",
         [&](SettingsRecord& r) { r.uifConfig.RecordComment = std::string(1000000, 'c'); },
         [](SettingsRecord& r) { r.uifConfig.RecordComment = ""; },
         {"Record comment 1000000 bytes (at most 64856 bytes): empty"}},
        {"two elements at once, in record order",
         [](SettingsRecord& r) {
             r.uifConfig.PlaybackDelay = 9;
             r.zorvixConfig.TrigSource = 7;
         },
         [](SettingsRecord& r) {
             r.uifConfig.PlaybackDelay = 4;
             r.zorvixConfig.TrigSource = 1;
         },
         {"Trigger 7" + kTriggerItems, "Playback Delay 9 (0 to 4): Hold"}},
    };
    for (const Case& c : cases) {
        SettingsRecord stored = WithAlarmLimits();
        c.stored(stored);
        SettingsRecord expected = stored;
        c.expected(expected);
        const ReadBack back = ReadBackWritten(stored, c.lines);
        EXPECT_EQ(back.record, expected) << c.name;
        EXPECT_EQ(back.notice, back.expectedNotice) << c.name;
    }
}

// Only the timer is sent the period (":TRIG:TIM"), and its counter makes
// 0.000122 to 2.79 s; measuring continuously the probe keeps up from 0.000435 s.
// The bus triggers are 0.001 to 100000 s apart. With "Immediate" the period is
// never used, but it stays a finite number up to the longest bus period.
TEST(SettingsRead, ThePeriodIsCheckedAsTheTriggerSourceUsesIt) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::string timerLimits = " (1.2200E-4 to 2.7900E+0): 4.0000E-2";
    const std::string continuousLimits = " (4.3500E-4 to 2.7900E+0): 4.0000E-2";
    const std::string busLimits = " (1.0000E-3 to 1.0000E+5): 4.0000E-2";
    const std::string otherLimits = " (0.0000E+0 to 1.0000E+5): 4.0000E-2";
    struct Case {
        uint16_t source;
        bool continuous;
        double period;
        std::vector<std::string> lines;  // none: the period is kept
    } cases[] = {
        {0, false, 1e-9, {}},
        {0, false, 0.0, {}},
        {0, false, 100000.0, {}},
        {0, false, nan, {"Period (s) NaN" + otherLimits}},
        {2, false, 0.001, {}},
        {2, false, 100000.0, {}},
        {2, false, 1e-9, {"Period (s) 1.0000E-9" + busLimits}},
        {2, false, -0.5, {"Period (s) -5.0000E-1" + busLimits}},
        {2, false, 200000.0, {"Period (s) 2.0000E+5" + busLimits}},
        {1, false, 0.000122, {}},
        {1, false, 0.0003, {}},
        {1, false, 2.79, {}},
        {1, false, 0.0001, {"Period (s) 1.0000E-4" + timerLimits}},
        {1, false, 5.0, {"Period (s) 5.0000E+0" + timerLimits}},
        {1, false, 200000.0, {"Period (s) 2.0000E+5" + timerLimits}},
        {1, true, 0.000435, {}},
        {1, true, 1e-9, {"Period (s) 1.0000E-9" + continuousLimits}},
        {1, true, 0.0003, {"Period (s) 3.0000E-4" + continuousLimits}},
        {1, true, 50.0, {"Period (s) 5.0000E+1" + continuousLimits}},
    };
    for (const Case& c : cases) {
        SettingsRecord stored = WithAlarmLimits();
        stored.zorvixConfig.TrigSource = c.source;
        stored.zorvixConfig.TrigContinuous = c.continuous;
        stored.zorvixConfig.TrigPeriod = c.period;
        SettingsRecord expected = stored;
        if (!c.lines.empty()) expected.zorvixConfig.TrigPeriod = 0.04;
        const ReadBack back = ReadBackWritten(stored, c.lines);
        EXPECT_EQ(back.record, expected) << c.source << " " << c.period;
        EXPECT_EQ(back.notice, back.expectedNotice) << c.source << " " << c.period;
    }
}

// Once an instrument has given its lists, a stored unit or range past them takes
// the default; before, they are left to the first identification.
TEST(SettingsRead, UnitsAndRangePastTheInstrumentsListsAreReplaced) {
    const records::InstrumentLists lists{{"T", "UT", "ADC"}, {"Auto", "0.1 T", "1 T"}};
    struct Case {
        uint8_t units;
        uint16_t range;
        bool withLists;
        uint8_t expectedUnits;
        uint16_t expectedRange;
        std::vector<std::string> lines;
    } cases[] = {
        {2, 2, true, 2, 2, {}},
        {3, 2, true, 0, 2, {"Units 3 (0 to 2): T"}},
        {2, 3, true, 2, 0, {"Range 3 (0 to 2): Auto"}},
        {200, 65535, true, 0, 0, {"Units 200 (0 to 2): T", "Range 65535 (0 to 2): Auto"}},
        {200, 65535, false, 200, 65535, {}},
    };
    for (const Case& c : cases) {
        SettingsRecord stored = WithAlarmLimits();
        stored.zorvixConfig.Units = c.units;
        stored.zorvixConfig.Range = c.range;
        const ReadBack back = ReadBackWritten(stored, c.lines, c.withLists ? &lists : nullptr);
        EXPECT_EQ(back.record.zorvixConfig.Units, c.expectedUnits) << +c.units << " " << c.range;
        EXPECT_EQ(back.record.zorvixConfig.Range, c.expectedRange) << +c.units << " " << c.range;
        EXPECT_EQ(back.notice, back.expectedNotice) << +c.units << " " << c.range;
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

// A read-only file, and a file that does not exist yet in a read-only folder, refuse
// the write and keep what they hold.
TEST(SettingsWrite, ReadOnlyFileAndNewFileInAReadOnlyFolderAreReported) {
    test::TempFolder folder;
    const auto lockedFolder = folder / "locked";
    std::filesystem::create_directory(lockedFolder);
    const auto newInLockedFolder = lockedFolder / "s.set";
    const auto readOnlyInLockedFolder = lockedFolder / "r.set";
    test::WriteBytes(readOnlyInLockedFolder, "old");
    std::filesystem::permissions(readOnlyInLockedFolder, std::filesystem::perms(0444));
    std::filesystem::permissions(lockedFolder, std::filesystem::perms(0555));
    const auto lockedFile = folder / "locked.set";
    test::WriteBytes(lockedFile, "old");
    std::filesystem::permissions(lockedFile, std::filesystem::perms(0444));
    std::filesystem::permissions(folder.path(), std::filesystem::perms(0777));

    test::MainFixture f;
    test::AsOrdinaryUser user;
    if (!user.ok()) GTEST_SKIP() << "cannot act as an ordinary user";
    EXPECT_EQ(records::WriteSettingsFile(newInLockedFolder, config::DefaultSettings()),
              (sys::ErrorRecord{true, 8, "Write Binary"}));
    EXPECT_FALSE(std::filesystem::exists(newInLockedFolder));
    for (const auto& path : {readOnlyInLockedFolder, lockedFile}) {
        const sys::ErrorRecord error = records::WriteSettingsFile(path, config::DefaultSettings());
        EXPECT_EQ(error, (sys::ErrorRecord{true, 8, "Write Binary"})) << path;
        const StateQueue request = records::SaveSettingsResult(*f.ctx, error, path.string());
        EXPECT_EQ(request, StateQueue{UIState::Message});
        EXPECT_EQ(f.panel().get(screen::ctl::Message), "Error writing " + path.string() + ":\nCode 8\n\nWrite Binary");
        EXPECT_EQ(test::ReadBytes(path), "old");
    }
}

// An install in a system folder with a settings file prepared for the user: the
// folder may not be written, the file may. It is rewritten in place, every time.
TEST(SettingsWrite, AWritableFileInAReadOnlyFolderIsWrittenInPlace) {
    test::TempFolder folder;
    const auto lockedFolder = folder / "system";
    std::filesystem::create_directory(lockedFolder);
    const auto path = lockedFolder / "ZorvixSettings_00000000.set";
    test::WriteBytes(path, std::string(500, 'x'));  // longer than a record: the rest must go
    std::filesystem::permissions(path, std::filesystem::perms(0666));
    std::filesystem::permissions(lockedFolder, std::filesystem::perms(0555));
    std::filesystem::permissions(folder.path(), std::filesystem::perms(0777));

    test::AsOrdinaryUser user;
    if (!user.ok()) GTEST_SKIP() << "cannot act as an ordinary user";
    SettingsRecord r = WithAlarmLimits();
    for (uint16_t avg : {uint16_t{13}, uint16_t{7}}) {
        r.zorvixConfig.AvgCount = avg;
        EXPECT_EQ(records::WriteSettingsFile(path, r), sys::ErrorRecord{}) << avg;
        EXPECT_EQ(test::ReadBytes(path), records::FlattenSettings(r)) << avg;
        EXPECT_EQ(Read(path).record, r) << avg;
    }
    size_t entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(lockedFolder)) {
        (void)e;
        ++entries;
    }
    EXPECT_EQ(entries, 1u);  // no temporary file left behind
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
