#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "platform/sim/SimulatedVisa.h"
#include "records/SettingsFile.h"
#include "records/SettingsPath.h"
#include "screen/Highlight.h"
#include "screen/MainPanelControls.h"
#include "support/ScenarioRun.h"

using namespace hm;
using namespace hm::controller;
using S = UIState;
using screen::ColourPair;
namespace ctl = screen::ctl;

namespace hm::screen {
inline void PrintTo(const ColourPair& c, std::ostream* os) {
    *os << "{text " << c.text << ", background " << c.background << "}";
}
}  // namespace hm::screen

namespace {

constexpr uint8_t kMicrotesla = 2;  // "UT" in the simulated probe's list of units

// The settings file beside the executable, so that the run starts with them.
void StartWith(test::ScenarioRun& r, const config::SettingsRecord& settings) {
    ASSERT_FALSE(records::WriteSettingsFile(records::LocalSettingsPath(r.exeFolder.path()), settings).status);
}

ColourPair ColoursOf(const panel::Panel& p, const std::string& label) {
    const panel::Control& c = p.control(label);
    return {c.textColour, c.backgroundColour};
}

// A probe without noise or tilt, so that a field at full scale reads as full scale.
sim::InstrumentConfig QuietProbe() {
    sim::InstrumentConfig probe;
    probe.rotation = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    probe.field.noiseRms = 0.0;
    return probe;
}

void SetStaticField(sim::SimulatedVisa& bus, std::array<double, 3> field) {
    sim::InstrumentConfig c = bus.instrument().config();
    c.field.staticField = field;
    bus.instrument().reconfigure(c);
}

}  // namespace

// Default settings: a block of 25 samples 0.04 s apart, measured continuously,
// shown in tesla. The numbers follow the probe's field, (1200, -350, 2800) uT
// with its offset, a 3 Hz tone of 25 uT on Z and 2 uT of noise.
TEST(Measuring, DefaultSettingsMeasureABlockASecondAndShowTheField) {
    test::ScenarioRun r;
    sim::SimulatedVisa bus(r.clock);
    std::vector<uint32_t> measureTicks;
    r.closeWhen = [&](S s, const StateQueue&) {
        if (s == S::Measure) measureTicks.push_back(r.clock.tickMs());
        return s == S::Idle && measureTicks.size() == 6;
    };
    ASSERT_FALSE(r.run(bus).status);
    ASSERT_EQ(measureTicks.size(), 6u);
    for (size_t i = 2; i < measureTicks.size(); ++i) {
        EXPECT_GE(measureTicks[i] - measureTicks[i - 1], 990u);
        EXPECT_LE(measureTicks[i] - measureTicks[i - 1], 1050u);
    }
    const panel::Panel& p = *r.finalPanel;
    const double divisor = p.get(ctl::Divisor);
    EXPECT_EQ(divisor, 1e6);
    EXPECT_NEAR(p.get(ctl::Bx) * divisor, 1206.0, 10.0);
    EXPECT_NEAR(p.get(ctl::By) * divisor, -354.0, 10.0);
    EXPECT_NEAR(p.get(ctl::Bz) * divisor, 2803.0, 35.0);
    EXPECT_NEAR(p.get(ctl::BNum) * divisor, 3071.0, 35.0);
    EXPECT_EQ(p.get(ctl::BPlotValue), p.get(ctl::BNum));
    EXPECT_FALSE(p.get(ctl::RateNum));
    EXPECT_EQ(p.get(ctl::CodeT1), 0);
}

TEST(Measuring, SpectrumOfZShowsTheToneAndItsAmplitude) {
    test::ScenarioRun r;
    sim::SimulatedVisa bus(r.clock);
    config::SettingsRecord settings = config::DefaultSettings();
    settings.zorvixConfig.Units = kMicrotesla;
    settings.uifConfig.DisplayType = 6;  // "FFT Z"
    StartWith(r, settings);
    size_t plots = 0;
    r.closeWhen = [&](S s, const StateQueue&) {
        plots += s == S::Plot;
        return s == S::Idle && plots == 3;
    };
    ASSERT_FALSE(r.run(bus).status);
    const panel::Panel& p = *r.finalPanel;
    EXPECT_TRUE(p.control("X-Y Plot").visible);
    EXPECT_TRUE(p.control("Peak Frequency").visible);
    EXPECT_NEAR(p.get(ctl::PeakFrequency), 3.0, 0.06);
    EXPECT_NEAR(p.get(ctl::PeakAmplitude), 25.0, 0.5);
}

// The raw group watches Bx between 1100 and 1300 uT: a field pushed to 1500 uT
// turns "Bx" black on orange, and back at 1200 uT it is red on black again.
TEST(Measuring, AlarmLimitCrossedTurnsTheWatchedIndicatorOrangeAndBack) {
    test::ScenarioRun r;
    sim::SimulatedVisa bus(r.clock);
    config::SettingsRecord settings = config::DefaultSettings();
    settings.zorvixConfig.Units = kMicrotesla;
    settings.alarmConfig.AlarmRaw = 2;  // Bx
    settings.alarmConfig.MinRaw = 1100.0;
    settings.alarmConfig.MaxRaw = 1300.0;
    StartWith(r, settings);
    size_t measures = 0;
    std::vector<ColourPair> bx, bz;  // at the idle wait after each block
    r.closeWhen = [&](S s, const StateQueue&) {
        if (s == S::Measure) {
            ++measures;
            if (measures == 3) SetStaticField(bus, {1500.0, -350.0, 2800.0});
            if (measures == 6) SetStaticField(bus, {1200.0, -350.0, 2800.0});
        }
        if (s == S::Idle && measures > 0 && bx.size() < measures) {
            bx.push_back(ColoursOf(*r.panel, "Bx"));
            bz.push_back(ColoursOf(*r.panel, "Bz"));
        }
        return measures == 9 && s == S::Idle;
    };
    ASSERT_FALSE(r.run(bus).status);
    ASSERT_EQ(bx.size(), 9u);
    // The field changes before the third block and again before the sixth.
    const ColourPair normal = screen::kNormalColours, orange = screen::kAlarmColours;
    EXPECT_EQ(bx, (std::vector<ColourPair>{normal, normal, orange, orange, orange, normal, normal, normal, normal}));
    for (const ColourPair& c : bz) EXPECT_EQ(c, screen::kNormalColours);
}

// Range "0.1 T" (full scale 100000 uT): Bz pushed beyond it turns "Bz" and the
// four "B" indicators black on red; back in range they are red on black again.
TEST(Measuring, FieldOverTheRangeTurnsTheIndicatorsRedAndBack) {
    test::ScenarioRun r;
    sim::SimulatedVisa bus(r.clock, {QuietProbe()});
    config::SettingsRecord settings = config::DefaultSettings();
    settings.zorvixConfig.Units = kMicrotesla;
    settings.zorvixConfig.Range = 1;  // "0.1 T"
    StartWith(r, settings);
    size_t measures = 0;
    std::vector<ColourPair> bz, bNum, bx;
    r.closeWhen = [&](S s, const StateQueue&) {
        if (s == S::Measure) {
            ++measures;
            if (measures == 3) SetStaticField(bus, {1200.0, -350.0, 150000.0});
            if (measures == 6) SetStaticField(bus, {1200.0, -350.0, 2800.0});
        }
        if (s == S::Idle && measures > 0 && bz.size() < measures) {
            bz.push_back(ColoursOf(*r.panel, "Bz"));
            bNum.push_back(ColoursOf(*r.panel, "B (Num)"));
            bx.push_back(ColoursOf(*r.panel, "Bx"));
        }
        return measures == 9 && s == S::Idle;
    };
    ASSERT_FALSE(r.run(bus).status);
    ASSERT_EQ(bz.size(), 9u);
    EXPECT_EQ(r.finalPanel->get(ctl::ScaleMax), 100000.0);
    const ColourPair normal = screen::kNormalColours, red = screen::kOverRangeColours;
    // The field changes before the third block and again before the sixth.
    const std::vector<ColourPair> expected = {normal, normal, red, red, red, normal, normal, normal, normal};
    EXPECT_EQ(bz, expected);
    EXPECT_EQ(bNum, expected);
    for (const ColourPair& c : bx) EXPECT_EQ(c, normal);
}
