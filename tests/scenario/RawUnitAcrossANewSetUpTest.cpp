// A whole run on the simulated probe with the raw unit "ADC": chosen, then the
// probe set up again through "Serial no.", then one block measured and
// recorded. What the screen shows, the unit the instrument is set up in and the
// unit the recording file names must agree with the numbers themselves.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/sim/SimulatedInstrument.h"
#include "platform/sim/SimulatedVisa.h"
#include "screen/MainPanelControls.h"
#include "support/RecordedLines.h"
#include "support/ScenarioRun.h"
#include "support/TestFolders.h"

using namespace hm;
using namespace hm::controller;
using S = UIState;
namespace ctl = screen::ctl;

namespace {

constexpr uint8_t kAdc = 8;  // past the simulated probe's eight units

// What the window held at the first idle pass after the recorded block.
struct Seen {
    std::vector<uint8_t> rings;
    std::string unitText;
    double divisor = 0.0;
    uint8_t recordUnits = 0;
    double bz = 0.0, lastBz = 0.0;  // the indicator and the block's last sample
};

}  // namespace

TEST(RawUnitScenario, ADCSurvivesANewSetUpThroughSerialNoAndTheRecordingSaysADC) {
    test::ScenarioRun r;
    sim::SimulatedVisa bus(r.clock);
    test::TempFolder folder;
    const std::filesystem::path file = folder / "Zorvix_Record.txt";
    r.services.dialogAnswers.push_back({file, false, false, {}});

    enum { kStarting, kRaw, kSetUpAgain, kChoosing, kRecording, kDone } phase = kStarting;
    uint32_t lastPress = 0;
    size_t calibrationCommandsBefore = 0;
    Seen seen;
    r.closeWhen = [&](S s, const StateQueue&) {
        if (s != S::Idle) return false;
        panel::Panel& p = *r.panel;
        const uint32_t now = r.clock.tickMs();
        const auto press = [&](std::string_view label, panel::Value v) {
            p.userInput(label, std::move(v));
            lastPress = now;
        };
        switch (phase) {
            case kStarting:
                if (r.count(S::CloseMessage) == 0) return false;
                press(ctl::UnitsNum.label, panel::Value{kAdc});
                phase = kRaw;
                return false;
            case kRaw:
                if (p.get(ctl::Divisor) != 1.0 || now - lastPress <= 150) return false;
                bus.clearTranscript();
                press(ctl::SerialNo.label, panel::Value{uint16_t{0}});  // the same probe, set up again
                phase = kSetUpAgain;
                return false;
            case kSetUpAgain:
                if (r.count(S::CloseMessage) < 2 || now - lastPress <= 150) return false;
                calibrationCommandsBefore = 0;
                for (const std::string& m : bus.messages()) calibrationCommandsBefore += m.find(":CAL:STAT") == 0;
                press(ctl::SetRecordFile.label, panel::Value{true});
                phase = kChoosing;
                return false;
            case kChoosing:
                if (p.get(ctl::RecordFile) != file.string() || now - lastPress <= 150) return false;
                press(ctl::Record.label, panel::Value{true});
                phase = kRecording;
                return false;
            case kRecording:
                if (r.count(S::Record) == 0 || r.count(S::Plot) == 0) return false;
                for (auto ring : {ctl::UnitsNum, ctl::UnitsPlot, ctl::UnitsFile, ctl::UnitsSetup})
                    seen.rings.push_back(p.get(ring));
                seen.unitText = p.itemText(ctl::UnitsNum.label);
                seen.divisor = p.get(ctl::Divisor);
                seen.recordUnits = p.get(ctl::ZorvixConfig).Units;
                seen.bz = p.get(ctl::Bz);
                seen.lastBz = p.get(ctl::BzArray).back();
                phase = kDone;
                return true;
            case kDone: return true;
        }
        return true;
    };
    ASSERT_FALSE(r.run(bus).status);
    ASSERT_EQ(phase, kDone);

    // The screen, the record and the probe: "ADC", divisor 1, calibration off.
    EXPECT_EQ(seen.rings, (std::vector<uint8_t>{kAdc, kAdc, kAdc, kAdc}));
    EXPECT_EQ(seen.unitText, "ADC");
    EXPECT_EQ(seen.divisor, 1.0);
    EXPECT_EQ(seen.recordUnits, kAdc);
    EXPECT_FALSE(bus.instrument().calibrationOn());
    std::vector<std::string> calibration;
    for (const std::string& m : bus.messages())
        if (m.find(":CAL:STAT") == 0) calibration.push_back(m);
    ASSERT_GE(calibrationCommandsBefore, 1u) << "the new set-up sends the calibration state";
    for (const std::string& m : calibration) EXPECT_EQ(m.substr(0, 13), ":CAL:STAT OFF") << m;

    // Converter counts of the probe's field (Bz 2800 uT, 0.1 T range) on screen,
    // not a field in tesla.
    const double counts = 2800.0 / 1e5 * sim::kAdcFullScale;
    EXPECT_NEAR(seen.lastBz, counts, 0.02 * counts);
    EXPECT_EQ(seen.bz, seen.lastBz);

    // Each recorded line names "ADC" and holds those counts.
    const test::RecordedLines recorded = test::ReadRecordedLines(file);
    ASSERT_GE(recorded.fields.size(), 2u);
    for (size_t i = 1; i < recorded.fields.size(); ++i) {
        const std::vector<std::string>& f = recorded.fields[i];
        ASSERT_GE(f.size(), 6u) << recorded.lines[i];
        EXPECT_EQ(f[5], "ADC") << recorded.lines[i];
        EXPECT_NEAR(test::NumberField(f[4]), counts, 0.02 * counts) << recorded.lines[i];
    }
}
