// The units rings and the Hold buttons of the four pages, through the idle
// state, with the simulated probe (units T, MT, UT, NT, GAUSs, KGAUss, MGAUss,
// MAHZp, then "ADC").
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "controller/StateCases.h"
#include "measure/RunningMaxima.h"
#include "records/SettingsFile.h"
#include "records/SettingsPath.h"
#include "screen/HoldButton.h"
#include "screen/MainPanelControls.h"
#include "screen/UnitsChange.h"
#include "support/LiveMain.h"
#include "support/MainFixture.h"
#include "support/StoredMaxima.h"

using namespace hm;
using namespace hm::controller;
using S = UIState;
namespace ctl = screen::ctl;

namespace {

constexpr uint8_t kT = 0, kMT = 1, kGauss = 4, kADC = 8;
const std::vector<double> kProbeDivisors = {1000000, 1000, 1, 0.001, 100, 100000, 0.1, 23486.6, 1.0};

void ExpectRingsShow(panel::Panel& p, uint8_t unit, const std::string& what) {
    for (auto ring : {ctl::UnitsNum, ctl::UnitsPlot, ctl::UnitsFile, ctl::UnitsSetup})
        EXPECT_EQ(p.get(ring), unit) << what << ": " << ring.label;
}

}  // namespace

TEST(UnitsEvent, EveryPageChangesAllFourRingsAndTalksToTheProbeOnlyForADC) {
    struct Step {
        uint8_t to;
        size_t configurations;  // runs of the driver's ZorvixConfig: one ":CAL:STAT" each
        const char* calibration;
    } steps[] = {
        {kMT, 0, nullptr},          {kT, 0, nullptr},
        {kGauss, 0, nullptr},       {kADC, 1, ":CAL:STAT OFF"},  // raw values: calibration off
        {kMT, 1, ":CAL:STAT ON"},                                // and back on
        {kADC, 1, ":CAL:STAT OFF"}, {kADC, 1, ":CAL:STAT OFF"},  // "ADC" chosen again: old and new are "ADC"
        {kT, 1, ":CAL:STAT ON"},
    };
    for (auto ring : {ctl::UnitsNum, ctl::UnitsPlot, ctl::UnitsFile, ctl::UnitsSetup}) {
        test::LiveMain f;
        f.start();
        panel::Panel& p = f.panel();
        ASSERT_EQ(p.control(ctl::UnitsNum.label).items.back(), "ADC");
        ASSERT_EQ(p.get(ctl::Divisors), kProbeDivisors);
        uint8_t from = p.get(ctl::UnitsNum);
        for (const auto& step : steps) {
            const std::string what = std::string(ring.label) + " to " + std::to_string(step.to);
            // The block last measured, shown again by "UI: Plot" in each new unit
            // unless the probe now delivers the other kind of value (counts or
            // microtesla): then it is gone.
            p.set(ctl::BArray, std::vector<double>{500.0, 2000.0});
            p.set(ctl::BxArray, std::vector<double>{100.0, -1500.0});
            p.set(ctl::ByArray, std::vector<double>{0.0, 1000.0});
            p.set(ctl::BzArray, std::vector<double>{0.0, 750.0});
            const bool kindChanges = (from == kADC) != (step.to == kADC);
            from = step.to;
            f.bus.clearTranscript();
            const sys::TimeStamp unset{};
            p.set(ctl::T0, unset);
            EXPECT_EQ(f.input(ring.label, panel::Value{step.to}), (StateQueue{S::ClearPlot, S::Plot})) << what;
            EXPECT_EQ(f.lastRun, (std::vector<S>{S::ClearPlot, S::Plot})) << what;
            ExpectRingsShow(p, step.to, what);
            EXPECT_EQ(p.get(ctl::ZorvixConfig).Units, step.to) << what;
            EXPECT_EQ(p.get(ctl::Divisor), kProbeDivisors[step.to]) << what;
            // Nothing on hand after a change of kind: the readings show as absent.
            for (auto shown : {ctl::BNum, ctl::BPlotValue, ctl::BFile, ctl::BSetup}) {
                if (kindChanges)
                    EXPECT_TRUE(std::isnan(p.get(shown))) << what << ": " << shown.label;
                else
                    EXPECT_DOUBLE_EQ(p.get(shown), 2000.0 / kProbeDivisors[step.to]) << what << ": " << shown.label;
            }
            if (kindChanges)
                EXPECT_TRUE(std::isnan(p.get(ctl::Bx))) << what;
            else
                EXPECT_DOUBLE_EQ(p.get(ctl::Bx), -1500.0 / kProbeDivisors[step.to]) << what;
            EXPECT_EQ(p.get(ctl::BArray).empty(), kindChanges) << what;
            // The bar stays in microtesla; in "ADC", with no over range reported, it is empty.
            EXPECT_EQ(p.get(ctl::OverRangeNum), step.to == kADC || kindChanges ? 0.0 : 1500.0) << what;
            EXPECT_EQ(f.sentCount(":CAL:STAT"), step.configurations) << what;
            if (step.configurations == 0) {
                EXPECT_TRUE(f.sent().empty()) << what << ": a display scale only";
                EXPECT_EQ(p.get(ctl::T0), unset) << what;
            } else {
                EXPECT_EQ(f.sentCount(step.calibration), 1u) << what;
                EXPECT_NE(p.get(ctl::T0), unset) << what << ": the time origin is renewed";
                EXPECT_FALSE(p.get(ctl::ErrorOut).status) << what;
            }
        }
    }
}

// The running maxima hold values of the kind the probe delivered (microtesla or
// converter counts): a change between the two kinds starts them again, a change
// of display scale keeps them.
TEST(UnitsEvent, TheRunningMaximaStartAgainOnlyWhenTheKindOfValueChanges) {
    test::LiveMain f;
    f.start();
    measure::RunningMaximaStores& maxima = measure::RunningMaximaOf(*f.ctx);
    test::FillMaxima(maxima);
    const std::vector<double> stored = test::StoredMaxima(maxima);
    for (auto on : {ctl::MaxB, ctl::MaxBx, ctl::MaxBy, ctl::MaxBz}) f.panel().set(on, true);
    for (uint8_t to : {kMT, kADC, kADC, kT}) {
        test::FillMaxima(maxima);
        const bool kindChanges = (f.panel().get(ctl::UnitsNum) == kADC) != (to == kADC);
        f.input(ctl::UnitsNum.label, panel::Value{to});
        EXPECT_EQ(test::StoredMaxima(maxima), kindChanges ? std::vector<double>(stored.size(), 0.0) : stored)
            << int{to};
    }
}

TEST(UnitsEvent, AnErrorOfTheProbeKeepsTheNewUnitAndAsksForTheErrorState) {
    test::LiveMain f;
    f.start();
    panel::Panel& p = f.panel();
    f.bus.unplug("0A5C0123");
    EXPECT_EQ(f.input(ctl::UnitsPlot.label, panel::Value{kADC}), (StateQueue{S::FlushSM, S::ZorvixError}));
    EXPECT_TRUE(p.get(ctl::ErrorOut).status);
    ExpectRingsShow(p, kADC, "after the error");
    EXPECT_EQ(p.get(ctl::ZorvixConfig).Units, kADC);
    EXPECT_EQ(p.get(ctl::Divisor), 1.0);
    EXPECT_EQ(f.lastRun.front(), S::ZorvixError);
}

namespace {

// The unit shown, the divisor, the record's unit and the probe's calibration
// agree: a calibrated unit with its divisor, or "ADC" with 1 and calibration off.
void ExpectUnitsAgree(test::LiveMain& f, uint8_t unit, const std::string& what) {
    panel::Panel& p = f.panel();
    ExpectRingsShow(p, unit, what);
    EXPECT_EQ(p.get(ctl::Divisor), kProbeDivisors.at(unit)) << what;
    EXPECT_EQ(p.get(ctl::ZorvixConfig).Units, unit) << what;
    EXPECT_EQ(f.bus.instrument().calibrationOn(), unit != kADC) << what;
    EXPECT_FALSE(p.get(ctl::Failed)) << what;
}

// Settings with the unit `units` in a file of the test's own folder.
std::filesystem::path SettingsFileWithUnit(test::LiveMain& f, uint8_t units) {
    config::SettingsRecord s = f.defaults;
    s.zorvixConfig.Units = units;
    const std::filesystem::path file = f.exeFolder.path() / "recalled.set";
    EXPECT_FALSE(records::WriteSettingsFile(file, s).status);
    return file;
}

}  // namespace

// Every path that sets the probe up again keeps the unit shown, the divisor,
// the record's unit and the probe's calibration state in agreement; a selected
// "ADC" stays selected, and leaving it afterwards turns the calibration on.
TEST(UnitsEvent, ADCSurvivesEveryNewSetUpOfTheProbe) {
    using Path = std::function<void(test::LiveMain&)>;
    struct Case {
        const char* name;
        uint8_t before;  // the unit chosen before the new set-up
        Path setUpAgain;
        uint8_t after;
    } cases[] = {
        {"\"Serial no.\"", kADC, [](test::LiveMain& f) { f.input(ctl::SerialNo.label, panel::Value{uint16_t{0}}); },
         kADC},
        {"error retry", kADC,
         [](test::LiveMain& f) {
             f.runUntilIdle({S::FlushSM, S::ZorvixError});  // "UI: Close", then the idle wait
             f.runUntilIdle(std::move(f.pending));          // "UI: Open" and the initialisation
         },
         kADC},
        {"retry after a failed initialisation", kADC, [](test::LiveMain& f) { f.runUntilIdle({S::InitStart}); }, kADC},
        {"probe pulled out and plugged in again", kADC,
         [](test::LiveMain& f) {
             f.bus.unplug("0A5C0123");
             f.runUntilIdle({S::FlushSM, S::ZorvixError});
             f.runUntilIdle(std::move(f.pending));  // no instrument
             f.bus.plug("0A5C0123");
             f.runUntilIdle(std::move(f.pending));
         },
         kADC},
        {"\"Offset\"", kADC, [](test::LiveMain& f) { f.input(ctl::Offset.label, panel::Value{true}); }, kADC},
        {"Recall of settings saved in ADC", kMT,
         [](test::LiveMain& f) {
             f.services.dialogAnswers = {{SettingsFileWithUnit(f, kADC), false, true, {}}};
             f.input(ctl::SettingsRecall.label, panel::Value{true});
         },
         kADC},
        {"Recall of settings saved in MT", kADC,
         [](test::LiveMain& f) {
             f.services.dialogAnswers = {{SettingsFileWithUnit(f, kMT), false, true, {}}};
             f.input(ctl::SettingsRecall.label, panel::Value{true});
         },
         kMT},
        {"\"Settings Reset\"", kADC, [](test::LiveMain& f) { f.input(ctl::SettingsReset.label, panel::Value{true}); },
         config::DefaultSettings().zorvixConfig.Units},
    };
    for (const Case& c : cases) {
        test::LiveMain f;
        f.start();
        f.input(ctl::UnitsNum.label, panel::Value{c.before});
        ExpectUnitsAgree(f, c.before, std::string(c.name) + ", before");
        c.setUpAgain(f);
        ExpectUnitsAgree(f, c.after, c.name);

        // Another unit afterwards: the probe follows.
        const uint8_t next = c.after == kADC ? kMT : kADC;
        f.bus.clearTranscript();
        f.input(ctl::UnitsSetup.label, panel::Value{next});
        EXPECT_EQ(f.sentCount(next == kADC ? ":CAL:STAT OFF" : ":CAL:STAT ON"), 1u) << c.name;
        ExpectUnitsAgree(f, next, std::string(c.name) + ", then another unit");
    }
}

// A damaged settings file names a unit past "ADC": the probe starts in the
// first unit, and with the calibration that unit needs.
TEST(UnitsEvent, AStoredUnitPastADCStartsInTheFirstUnitCalibrated) {
    test::LiveMain f;
    config::SettingsRecord stored = f.defaults;
    stored.zorvixConfig.Units = 12;
    ASSERT_FALSE(records::WriteSettingsFile(records::LocalSettingsPath(f.exeFolder.path()), stored).status);
    f.start();
    ExpectUnitsAgree(f, kT, "stored 12");
}

// A unit index beyond "Divisors" (a damaged settings file, a ring value the
// instrument's list lacks) divides by 1.0, never by 0.
TEST(UnitsEvent, AnIndexBeyondTheDivisorsGivesTheDivisorOne) {
    test::LiveMain f;
    f.start();
    panel::Panel& p = f.panel();
    f.bus.clearTranscript();
    EXPECT_EQ(f.input(ctl::UnitsNum.label, panel::Value{uint8_t{40}}), (StateQueue{S::ClearPlot, S::Plot}));
    EXPECT_EQ(p.get(ctl::Divisor), 1.0);
    EXPECT_TRUE(f.sent().empty()) << "no item text there, so not \"ADC\"";

    struct Case {
        std::vector<double> divisors;
        size_t index;
        double expected;
    } cases[] = {
        {{1000000, 1000, 1.0}, 1, 1000},
        {{1000000, 1000, 1.0}, 3, 1.0},
        {{}, 0, 1.0},
        {{0.0, 5.0}, 0, 1.0},  // a divisor of 0 from the instrument
        {{std::numeric_limits<double>::quiet_NaN()}, 0, 1.0},
        {{std::numeric_limits<double>::infinity()}, 0, 1.0},
    };
    for (const auto& c : cases) EXPECT_EQ(screen::DivisorAt(c.divisors, c.index), c.expected) << c.index;
}

TEST(HoldEvent, DebounceAgainstTheLastTakenPressAlsoAcrossTheTickWrap) {
    struct Case {
        uint32_t lastTaken, press;
        bool taken;
    } cases[] = {
        {5000, 5050, false},
        {5000, 5100, false},  // 100 ms is not more than 100 ms
        {5000, 5101, true},
        {0xFFFFFFF0u, 0x00000050u, false},  // 96 ms across the wrap
        {0xFFFFFFF0u, 0x00000060u, true},   // 112 ms across the wrap
        {0x00000010u, 0xFFFFFFF0u, true},   // a tick count "before" the last press: a long time ago
    };
    for (const auto& c : cases) {
        EXPECT_EQ(screen::PressAccepted(c.press, c.lastTaken, screen::kHoldDebounceMs), c.taken)
            << c.lastTaken << " -> " << c.press;
        test::MainFixture f;
        panel::Panel& p = f.panel();
        f.clock.advance(c.press - f.clock.tickMs());  // to the tick of the press, wrapping as the platform's does
        p.set(ctl::Debounce, c.lastTaken);
        p.set(ctl::Hold, false);
        p.userInput(ctl::HoldFile.label, panel::Value{true});
        EXPECT_EQ(SMIdle(*f.ctx, 0), StateQueue{});
        EXPECT_EQ(p.get(ctl::Hold), c.taken) << c.lastTaken << " -> " << c.press;
        EXPECT_EQ(f.services.beeps, c.taken ? 1 : 0);
        EXPECT_EQ(p.get(ctl::Debounce), c.taken ? c.press : c.lastTaken);
    }
}

TEST(HoldEvent, PressesOnDifferentPagesShareOneDeadTimeAndRefusedOnesSnapBack) {
    test::MainFixture f(nullptr);
    panel::Panel& p = f.panel();
    p.set(ctl::Debounce, f.clock.tickMs());
    f.clock.advance(200);
    p.userInput(ctl::HoldNum.label, panel::Value{true});
    SMIdle(*f.ctx, 0);
    EXPECT_TRUE(p.get(ctl::Hold));

    // 50 ms later on the "Plot" page: refused, no beep; the button shows its
    // press until the next time-out sets all four to "Hold".
    f.clock.advance(50);
    p.userInput(ctl::HoldPlot.label, panel::Value{false});
    SMIdle(*f.ctx, 0);
    EXPECT_TRUE(p.get(ctl::Hold));
    EXPECT_FALSE(p.get(ctl::HoldPlot));
    EXPECT_EQ(f.services.beeps, 1);
    SMIdle(*f.ctx, 0);  // the time-out
    for (auto b : {ctl::HoldNum, ctl::HoldPlot, ctl::HoldFile, ctl::HoldSetup}) EXPECT_TRUE(p.get(b)) << b.label;

    // 150 ms after the first press, on the "Setup" page: taken.
    f.clock.advance(100);
    p.userInput(ctl::HoldSetup.label, panel::Value{false});
    SMIdle(*f.ctx, 0);
    EXPECT_FALSE(p.get(ctl::Hold));
    EXPECT_EQ(f.services.beeps, 2);
}
