// Whole-application runs on the simulated probe in every trigger mode the
// probe paces itself (immediate, a timer period shorter than the averaging
// allows, a timer it keeps up with) at averaging 1, 10 and 1000: the block's
// time axis is the probe's own sample spacing, not the period asked for. The
// spectrum ("FFT Z") finds the probe's tone on Z where it lies, and a recorded
// block's time stamps are that spacing apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "platform/sim/SimulatedVisa.h"
#include "records/SettingsFile.h"
#include "records/SettingsPath.h"
#include "records/TimeStampText.h"
#include "screen/MainPanelControls.h"
#include "support/RecordedLines.h"
#include "support/ScenarioRun.h"
#include "support/SimFixture.h"
#include "support/TestFolders.h"

using namespace hm;
using namespace hm::controller;
using S = UIState;
namespace ctl = screen::ctl;

namespace {

constexpr uint16_t kSamples = 256;
constexpr double kConversion = 0.0001465;  // one conversion of the probe, seconds

struct SpacingCase {
    const char* name;
    uint16_t source;  // 0 IMMediate, 1 TIMer, 2 BUS
    bool continuous;
    double period;  // as stored
    uint16_t averaging;
    double spacing;  // how far apart the probe takes the samples
    bool rateLamp;   // the probe cannot keep the period: the "Rate" lamp lights
};

// What the main window showed after the first recorded block.
struct Shown {
    double samplePeriod = 0.0;
    double peakFrequency = 0.0;
    bool rate = false;
    sys::ErrorRecord error;
};

// The tone on Z: about twenty periods a block, far below half the sampling rate.
double ToneFor(double spacing) { return 20.3 / (kSamples * spacing); }

}  // namespace

TEST(SampleSpacing, SpectrumAndRecordedTimesFollowTheProbesOwnSpacing) {
    const SpacingCase cases[] = {
        // The stored period (0.04 s) plays no part: averaging x 0.1465 ms.
        {"immediate, averaging 1", 0, false, 0.04, 1, kConversion, false},
        {"immediate, averaging 10", 0, false, 0.04, 10, kConversion * 10, false},
        {"immediate, averaging 1000", 0, false, 0.04, 1000, kConversion * 1000, false},
        // The timer's shortest period: the probe samples as fast as the averaging lets it.
        {"timer too short, averaging 1", 1, false, 0.000122, 1, kConversion, true},
        {"timer too short, averaging 10", 1, false, 0.000122, 10, kConversion * 10, true},
        {"timer too short, averaging 1000", 1, false, 0.000122, 1000, kConversion * 1000, true},
        // A period the probe keeps: the period.
        {"timer, continuous, averaging 1", 1, true, 0.002, 1, 0.002, false},
        {"timer, continuous, averaging 10", 1, true, 0.002, 10, 0.002, false},
        {"timer, continuous, averaging 1000", 1, true, 0.2, 1000, 0.2, false},
        // The bus triggers: the period, at which the user presses "Trigger" here.
        {"bus, averaging 1", 2, false, 0.01, 1, 0.01, false},
        {"bus, averaging 10", 2, false, 0.01, 10, 0.01, false},
    };
    for (const SpacingCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScenarioRun r;
        sim::SimulatedVisa bus(r.clock);
        sim::InstrumentConfig probe = bus.instrument().config();
        probe.field.toneFrequencyHz = ToneFor(c.spacing);
        bus.instrument().reconfigure(probe);
        test::TempFolder folder;
        const std::filesystem::path file = folder / "Zorvix_Record.txt";
        test::WriteBytes(file, "");

        config::SettingsRecord settings = config::DefaultSettings();
        settings.zorvixConfig.TrigSource = c.source;
        settings.zorvixConfig.TrigContinuous = c.continuous;
        settings.zorvixConfig.TrigPeriod = c.period;
        settings.zorvixConfig.AvgCount = c.averaging;
        settings.zorvixConfig.TrigCount = kSamples;
        settings.uifConfig.DisplayType = static_cast<uint16_t>(config::DisplayType::FFTZ);
        settings.uifConfig.RecordFilePath = file.string();
        ASSERT_FALSE(records::WriteSettingsFile(records::LocalSettingsPath(r.exeFolder.path()), settings).status);

        // Once the start is through, "Record" on (pressed until it takes: the
        // buttons have a dead time after the start), then Hold released where
        // the trigger mode set it (one block per release; with the bus the
        // user presses "Trigger" in its dialog once a period), and the
        // window's values taken after the first recorded block.
        std::optional<test::DialogUser> user;
        auto release = [&] {
            user.emplace(r.clock, r.runtime);
            if (c.source == 2) user->triggers(kSamples, static_cast<uint32_t>(c.period * 1000));
            r.panel->userInput(ctl::HoldNum.label, panel::Value{false});
        };
        std::optional<Shown> shown;
        bool recorded = false;
        sys::TimeStamp recordedAt;
        uint32_t lastPress = r.clock.tickMs();
        r.closeWhen = [&](S s, const StateQueue&) {
            panel::Panel& p = *r.panel;
            if (s == S::Record && !recorded) recordedAt = r.clock.now();
            recorded = recorded || s == S::Record;
            if (s != S::Idle || r.count(S::CloseMessage) == 0) return false;
            if (!recorded) {
                if (r.clock.tickMs() - lastPress > 200) {
                    if (!p.get(ctl::Record))
                        p.userInput(ctl::Record.label, panel::Value{true});
                    else if (p.get(ctl::Hold) && p.get(ctl::HoldNum) && !user)
                        release();
                    lastPress = r.clock.tickMs();
                }
                return false;
            }
            shown =
                Shown{p.get(ctl::SamplePeriod), p.get(ctl::PeakFrequency), p.get(ctl::RateNum), p.get(ctl::ErrorOut)};
            return true;
        };
        const sys::ErrorRecord runError = r.run(bus);
        ASSERT_FALSE(runError.status) << runError.code << " " << runError.source;
        ASSERT_TRUE(shown) << "no block was recorded";
        EXPECT_FALSE(shown->error.status) << shown->error.code << " " << shown->error.source;
        EXPECT_DOUBLE_EQ(shown->samplePeriod, c.spacing);
        EXPECT_NEAR(shown->peakFrequency, ToneFor(c.spacing), 0.01 * ToneFor(c.spacing));
        EXPECT_EQ(shown->rate, c.rateLamp);

        // The recorded block: its samples' time stamps are the spacing apart.
        const test::RecordedLines lines = test::ReadRecordedLines(file);
        ASSERT_GE(lines.lines.size(), 1u + kSamples);
        std::vector<sys::TimeStamp> times;
        for (size_t i = 1; i <= kSamples; ++i) {
            ASSERT_EQ(lines.fields[i].size(), 10u) << lines.lines[i];
            const records::TimeStampInResult t = records::TimeStampIn(lines.fields[i][7]);
            ASSERT_FALSE(t.error.status) << lines.fields[i][7];
            times.push_back(t.timeStamp);
        }
        double farthest = 0.0;  // from the spacing, over the block
        for (size_t i = 1; i < times.size(); ++i)
            farthest = std::max(farthest, std::fabs(sys::DiffSeconds(times[i], times[i - 1]) - c.spacing));
        EXPECT_LE(farthest, 2e-9);
        // The probe's time belongs to the last sample: it was taken just before
        // the block was recorded (with the first sample's time from the period
        // asked for, it would be seconds off).
        const double lastSampleAgo = sys::DiffSeconds(recordedAt, times.back());
        EXPECT_GE(lastSampleAgo, 0.0);
        EXPECT_LE(lastSampleAgo, 0.5);
    }
}
