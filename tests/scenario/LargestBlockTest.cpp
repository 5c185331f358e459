// The largest block the instrument setup allows, 4096 samples, through a whole
// run on the simulated probe: the fetch in each compression, the block
// controls, the charts of "UI: Plot" and a recorded block in the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "platform/sim/SimulatedVisa.h"
#include "records/SettingsFile.h"
#include "records/SettingsPath.h"
#include "screen/MainPanelControls.h"
#include "support/RecordedLines.h"
#include "support/ScenarioRun.h"
#include "support/TestFolders.h"

using namespace hm;
using namespace hm::controller;
using S = UIState;
namespace ctl = screen::ctl;

namespace {

constexpr uint16_t kLargest = config::kTrigCountMax;
constexpr uint8_t kMicrotesla = 2;  // "UT" in the simulated probe's list of units

struct LargeCase {
    const char* name;
    uint16_t compression;  // 0 "1:1" (integers), 1 "1:2" and 2 "1:4" (packed)
    double period;
    config::DisplayType display;
    uint16_t decimatingFactor;  // raw display: min(4096, ceil((6 / period) / 190))
};

void PrintTo(const LargeCase& c, std::ostream* os) { *os << c.name; }

// What the main window held at the first idle pass after the first recorded block.
struct Shown {
    std::vector<double> b, bx, by, bz;
    double samplePeriod = 0.0, bNum = 0.0, peakFrequency = 0.0;
    bool rate = false;  // the "Rate" lamp: the probe could not keep pace
    uint16_t decimatingFactor = 0;
    std::vector<double> chartB;  // "Sample plot", plot 0, oldest first
    uint64_t chartAppended = 0;
    size_t spectrumPoints = 0;
    sys::ErrorRecord error;
};

class LargestBlock : public ::testing::TestWithParam<LargeCase> {};

}  // namespace

TEST_P(LargestBlock, FetchedPlottedAndRecordedWhole) {
    const LargeCase c = GetParam();
    test::ScenarioRun r;
    sim::SimulatedVisa bus(r.clock);
    test::TempFolder folder;
    const std::filesystem::path file = folder / "Zorvix_Record.txt";
    test::WriteBytes(file, "");

    // The settings beside the executable: the largest block, continuous, with a
    // time-out longer than the block lasts, and the (empty) recording file.
    config::SettingsRecord settings = config::DefaultSettings();
    settings.zorvixConfig.Units = kMicrotesla;
    settings.zorvixConfig.TrigCount = kLargest;
    settings.zorvixConfig.TrigPeriod = c.period;
    settings.zorvixConfig.AvgCount = 1;  // so that the probe keeps pace with the shortest periods
    settings.zorvixConfig.TrigTimeout = static_cast<uint32_t>(kLargest * c.period * 1000.0) + 10000;
    settings.zorvixConfig.Compression = c.compression;
    settings.uifConfig.DisplayType = static_cast<uint16_t>(c.display);
    settings.uifConfig.RecordFilePath = file.string();
    ASSERT_FALSE(records::WriteSettingsFile(records::LocalSettingsPath(r.exeFolder.path()), settings).status);

    std::optional<Shown> shown;
    bool recorded = false;
    uint32_t lastPress = r.clock.tickMs();
    r.closeWhen = [&](S s, const StateQueue&) {
        panel::Panel& p = *r.panel;
        recorded = recorded || s == S::Record;
        if (s != S::Idle || r.count(S::CloseMessage) == 0) return false;
        // A press right after the start is not taken (the buttons' dead time
        // starts there): press until "Record" is on.
        if (!p.get(ctl::Record) && !recorded) {
            if (r.clock.tickMs() - lastPress > 200) {
                p.userInput(ctl::Record.label, panel::Value{true});
                lastPress = r.clock.tickMs();
            }
            return false;
        }
        if (!recorded) return false;
        Shown k;
        k.b = p.get(ctl::BArray);
        k.bx = p.get(ctl::BxArray);
        k.by = p.get(ctl::ByArray);
        k.bz = p.get(ctl::BzArray);
        k.samplePeriod = p.get(ctl::SamplePeriod);
        k.bNum = p.get(ctl::BNum);
        k.peakFrequency = p.get(ctl::PeakFrequency);
        k.rate = p.get(ctl::RateNum);
        k.decimatingFactor = p.get(ctl::DecimatingFactor);
        const panel::WaveformChartModel& chart = *p.control(ctl::SamplePlot).chart;
        k.chartB = chart.chronological(0);
        k.chartAppended = chart.appended();
        k.spectrumPoints = p.control(ctl::XYPlot).xy->y.size();
        k.error = p.get(ctl::ErrorOut);
        shown = k;
        return true;
    };
    ASSERT_FALSE(r.run(bus).status);
    ASSERT_TRUE(shown) << "no block was recorded";
    const Shown& k = *shown;
    EXPECT_FALSE(k.error.status) << k.error.code << " " << k.error.source;
    EXPECT_TRUE(r.services.messages.empty());

    // The block: 4096 samples per channel, the probe's field.
    ASSERT_EQ(k.b.size(), kLargest);
    EXPECT_EQ(k.bx.size(), kLargest);
    EXPECT_EQ(k.by.size(), kLargest);
    EXPECT_EQ(k.bz.size(), kLargest);
    EXPECT_EQ(k.samplePeriod, c.period);
    EXPECT_FALSE(k.rate);
    const auto mean = [](const std::vector<double>& v) { return std::accumulate(v.begin(), v.end(), 0.0) / v.size(); };
    EXPECT_NEAR(mean(k.bx), 1206.0, 10.0);
    EXPECT_NEAR(mean(k.by), -354.0, 10.0);
    EXPECT_NEAR(mean(k.bz), 2803.0, 35.0);

    if (c.display == config::DisplayType::Raw) {
        // Every block adds floor(4096 / factor) points to each plot of "Sample
        // plot"; the chart keeps the newest 1024 of them.
        EXPECT_EQ(k.decimatingFactor, c.decimatingFactor);
        EXPECT_EQ(k.bNum, k.b.back());
        const size_t perBlock = kLargest / c.decimatingFactor;
        EXPECT_GE(k.chartAppended, perBlock);
        EXPECT_EQ(k.chartAppended % perBlock, 0u);
        std::vector<double> expected;
        for (size_t i = 0; i + c.decimatingFactor <= k.b.size(); i += c.decimatingFactor) expected.push_back(k.b[i]);
        const size_t kept = std::min<size_t>(expected.size(), 1024);
        ASSERT_GE(k.chartB.size(), kept);
        EXPECT_TRUE(std::equal(expected.end() - static_cast<std::ptrdiff_t>(kept), expected.end(),
                               k.chartB.end() - static_cast<std::ptrdiff_t>(kept)));
    } else {
        // The one-sided spectrum of 4096 samples, and the probe's 3 Hz tone on Z.
        EXPECT_EQ(k.spectrumPoints, kLargest / 2 + 1u);
        EXPECT_NEAR(k.peakFrequency, 3.0, 0.1);
    }

    // The recorded block: the header and one line of ten fields per sample.
    const test::RecordedLines lines = test::ReadRecordedLines(file);
    EXPECT_EQ(lines.bareLineEnds, 0u);
    ASSERT_EQ(lines.lines.size(), 1u + kLargest);
    for (size_t i = 0; i < kLargest; ++i) {
        const std::vector<std::string>& f = lines.fields[1 + i];
        ASSERT_EQ(f.size(), 10u) << lines.lines[1 + i];
        EXPECT_EQ(f[0], "0");
        EXPECT_TRUE(test::WithinPrintedPrecision(k.b[i], test::NumberField(f[1]))) << "sample " << i;
        EXPECT_TRUE(test::WithinPrintedPrecision(k.bz[i], test::NumberField(f[4]))) << "sample " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Scenario, LargestBlock,
                         ::testing::Values(LargeCase{"IntegersEverySampleCharted", 0, 0.04, config::DisplayType::Raw,
                                                     1},
                                           LargeCase{"PackedBy2Decimated", 1, 0.0005, config::DisplayType::Raw, 64},
                                           LargeCase{"PackedBy4Spectrum", 2, 0.000488, config::DisplayType::FFTZ, 0}),
                         [](const ::testing::TestParamInfo<LargeCase>& info) { return std::string(info.param.name); });
