/*
 * Tests UIMeasure, the state that fetches one block from a simulated probe and returns the states
 * it asks for next. A ProbeFixture wires the panel to a simulated bus and an instrument set up by
 * Config. Before calling UIMeasure, each test queues a status code, unplugs the probe or scripts
 * the bus dialog through DialogUser. The checks cover the returned queue, the Hold control, the
 * rate lamps, the error record and the stored block arrays. They also cover which requests appear
 * among the bus messages: initiate, temperature fetch and calibration data.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "controller/StateCases.h"
#include "platform/visa/Visa.h"
#include "screen/MainPanelControls.h"
#include "support/ProbeFixture.h"
#include "support/SimFixture.h"
#include "support/StatePrinting.h"

using namespace hm;
using namespace hm::controller;
using S = UIState;
namespace ctl = screen::ctl;

namespace {

// Trigger source values written into TrigSource; only the bus source opens the trigger dialog in
// these tests.
constexpr uint16_t kImm = 0, kTim = 1, kBus = 2;
constexpr int32_t kIoError = -1;  // the probe is pulled out before the block

// Builds an instrument setting with one average, a 0.01 s trigger period and count samples per
// block, three unless given, so each fetched block holds count values per axis.
config::ZorvixConfig Config(uint16_t source, bool continuous, uint16_t count = 3) {
    config::ZorvixConfig c;
    c.AvgCount = 1;
    c.TrigSource = source;
    c.TrigPeriod = 0.01;
    c.TrigCount = count;
    c.TrigContinuous = continuous;
    return c;
}

// Scans every command the simulated bus recorded for a substring. This is how the tests tell
// whether a request such as the initiate or the temperature fetch was written.
bool AnyMessageContains(const sim::SimulatedVisa& bus, const std::string& part) {
    for (const std::string& m : bus.messages())
        if (m.find(part) != std::string::npos) return true;
    return false;
}

// Fails the test if the four rate lamps disagree and returns their common state; in the case table
// they light only for codes 204, 206 and 207.
bool RateLamps(panel::Panel& p) {
    const bool lit = p.get(ctl::RateNum);
    EXPECT_EQ(p.get(ctl::RatePlot), lit);
    EXPECT_EQ(p.get(ctl::RateFile), lit);
    EXPECT_EQ(p.get(ctl::RateSetup), lit);
    return lit;
}

}  // namespace

TEST(MeasureState, RequestsByTriggerStatusCodeRecordAndUnit) {
    struct Case {
        const char* name;
        uint16_t source;
        bool continuous;
        int32_t code;  // queued in the probe before the block; kIoError: unplugged
        bool record;
        StateQueue expected;
        bool holdAfter, lamps, initSent;
        bool adc = false;  // the unit "ADC": raw values, no rotation correction
    } cases[] = {
        {"timer, continuous", kTim, true, 0, false, {}, false, false, false},
        {"timer, one block per start", kTim, false, 0, false, {}, true, false, true},
        {"immediate, one block per start", kImm, false, 0, false, {}, true, false, true},
        {"bus, one block per start", kBus, false, 0, false, {S::FullScreen}, true, false, true},
        {"bus, continuous: Hold as it was", kBus, true, 0, false, {S::FullScreen}, false, false, false},
        {"recording", kTim, true, 0, true, {S::Record}, false, false, false},
        {"trigger too fast", kTim, true, 204, false, {}, false, true, false},
        {"over range", kTim, true, 205, false, {S::OverRange}, false, false, false},
        {"over range at the start", kTim, false, 205, false, {S::OverRange}, true, false, true},
        {"data overrun", kTim, true, 206, false, {}, false, true, false},
        {"data overrun, lost", kImm, false, 207, false, {}, true, true, true},
        {"over range while recording", kTim, true, 205, true, {S::Record, S::OverRange}, false, false, false},
        {"bus with over range", kBus, false, 205, false, {S::FullScreen, S::OverRange}, true, false, true},
        {"i/o error", kTim, true, kIoError, false, {S::FlushSM, S::ZorvixError}, false, false, false},
        {"i/o error, one block per start",
         kImm,
         false,
         kIoError,
         false,
         {S::FlushSM, S::ZorvixError},
         true,
         false,
         false},
        {"i/o error while recording",
         kTim,
         true,
         kIoError,
         true,
         {S::Record, S::FlushSM, S::ZorvixError},
         false,
         false,
         false},
        {"ADC while recording", kTim, true, 0, true, {S::Record}, false, false, false, true},
        {"ADC, one block per start, over range", kImm, false, 205, false, {S::OverRange}, true, false, true, true},
        {"i/o error under the bus dialog",
         kBus,
         false,
         kIoError,
         false,
         {S::FlushSM, S::ZorvixError},
         true,
         false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        config::ZorvixConfig cfg = Config(c.source, c.continuous);
        if (c.adc) cfg.Units = 8;  // "ADC" after the probe's eight units
        test::ProbeFixture f(cfg);
        ASSERT_TRUE(f.initialised);
        ASSERT_EQ(f.panel().control("Units Num").items.at(8), "ADC");
        // The simulated user answers the bus dialog with three triggers, matching the three
        // samples per block. For the other sources the dialog never opens, as the dialogsOpened
        // check shows.
        test::DialogUser user(f.clock, f.runtime);
        user.triggers(3);
        panel::Panel& p = f.panel();
        // Hold starts released, so holdAfter shows whether UIMeasure set it: the table expects it
        // set for one block per start and left released for continuous triggering.
        p.set(ctl::Hold, false);
        p.set(ctl::Record, c.record);
        // kIoError unplugs the probe by its serial so the fetch fails; any other nonzero code is
        // queued for the probe to report with its block.
        if (c.code == kIoError)
            f.bus.unplug(f.probe().config().serial);
        else if (c.code != 0)
            f.probe().queueError(c.code);

        EXPECT_EQ(UIMeasure(*f.ctx), c.expected);
        EXPECT_EQ(p.get(ctl::Hold), c.holdAfter);
        EXPECT_EQ(RateLamps(p), c.lamps);
        EXPECT_EQ(p.get(ctl::RecordLight), c.record);
        EXPECT_EQ(user.dialogsOpened, c.source == kBus ? 1 : 0);
        // The initiate command goes out only for one block per start, and only while the probe is
        // still reachable.
        EXPECT_EQ(AnyMessageContains(f.bus, ":INIT;"), c.initSent);
        EXPECT_EQ(AnyMessageContains(f.bus, ":FETC:TEMP?"), c.record && c.code != kIoError);
        // The rotation matrix is read for the first corrected block only.
        EXPECT_EQ(AnyMessageContains(f.bus, ":MMEM:DATA?"), !c.adc && c.code != kIoError);
        const sys::ErrorRecord error = p.get(ctl::ErrorOut);
        EXPECT_EQ(error.status, c.code == kIoError);
        if (c.code == kIoError) {
            // A lost connection puts the same code into both ErrorOut and CodeT1.
            EXPECT_EQ(error.code, visa::kErrorConnectionLost);
            EXPECT_EQ(p.get(ctl::CodeT1), visa::kErrorConnectionLost);
        } else {
            EXPECT_EQ(p.get(ctl::CodeT1), c.code);
            // Both arrays hold the three samples that Config asks for.
            EXPECT_EQ(p.get(ctl::BxArray).size(), 3u);
            EXPECT_EQ(p.get(ctl::BArray).size(), 3u);
        }
    }
}

TEST(MeasureState, OverRangeIsAskedForOnceMoreAfterTheCodeHasGone) {
    test::ProbeFixture f(Config(kTim, true));
    ASSERT_TRUE(f.initialised);
    panel::Panel& p = f.panel();
    f.probe().queueError(205);
    // Trace: the first call sees 205 and asks for OverRange; the second sees code 0 yet asks for
    // OverRange once more; only the third asks for nothing.
    EXPECT_EQ(UIMeasure(*f.ctx), (StateQueue{S::OverRange}));
    EXPECT_EQ(p.get(ctl::CodeT1), 205);
    EXPECT_EQ(UIMeasure(*f.ctx), (StateQueue{S::OverRange}));
    EXPECT_EQ(p.get(ctl::CodeT1), 0);
    EXPECT_EQ(UIMeasure(*f.ctx), StateQueue{});
}

TEST(MeasureState, ErrorAfterAnOverRangeBlockStillAsksForTheHighlighting) {
    test::ProbeFixture f(Config(kTim, true));
    ASSERT_TRUE(f.initialised);
    f.probe().queueError(205);
    UIMeasure(*f.ctx);
    // The probe goes away after an over-range block, so the failing pass still appends OverRange
    // behind the error states.
    f.bus.unplug(f.probe().config().serial);
    EXPECT_EQ(UIMeasure(*f.ctx), (StateQueue{S::FlushSM, S::ZorvixError, S::OverRange}));
}

TEST(MeasureState, CancelledBusDialogIsAnError) {
    test::ProbeFixture f(Config(kBus, false));
    ASSERT_TRUE(f.initialised);
    test::DialogUser user(f.clock, f.runtime);
    // One trigger at 100 and then Cancel at 200 end the dialog. UIMeasure reports an error whose
    // source names the cancel and leaves Hold set.
    user.at(100, "Trigger");
    user.at(200, "Cancel");
    EXPECT_EQ(UIMeasure(*f.ctx), (StateQueue{S::FlushSM, S::ZorvixError}));
    EXPECT_EQ(f.panel().get(ctl::ErrorOut).source, "User cancelled triggers");
    EXPECT_TRUE(f.panel().get(ctl::Hold));
}

TEST(MeasureState, BusDialogHoldButtonDecidesHold) {
    test::ProbeFixture f(Config(kBus, true));
    ASSERT_TRUE(f.initialised);
    test::DialogUser user(f.clock, f.runtime);
    // Pressing Hold In in the dialog at 50 sets Hold, even though triggering is continuous and
    // Hold was released before the call.
    user.at(50, "Hold In");
    user.triggers(3);
    f.panel().set(ctl::Hold, false);
    EXPECT_EQ(UIMeasure(*f.ctx), (StateQueue{S::FullScreen}));
    EXPECT_TRUE(f.panel().get(ctl::Hold));
}

TEST(MeasureState, BlockFollowsTheProbesFieldAfterTheRotation) {
    test::ProbeFixture f(Config(kTim, true, 25));
    ASSERT_TRUE(f.initialised);
    panel::Panel& p = f.panel();
    EXPECT_EQ(UIMeasure(*f.ctx), StateQueue{});
    const auto bx = p.get(ctl::BxArray), by = p.get(ctl::ByArray), bz = p.get(ctl::BzArray), b = p.get(ctl::BArray);
    ASSERT_EQ(bx.size(), 25u);
    ASSERT_EQ(b.size(), 25u);
    // The room's field (1200, -350, 2800) uT with a 3 Hz tone of 25 uT on Z and
    // 2 uT of noise: the correction undoes the probe's tilt.
    for (size_t i = 0; i < bx.size(); ++i) {
        // The Z tolerance of 35 is wider than the 10 allowed on X and Y, leaving room for the 25
        // uT tone on Z.
        EXPECT_NEAR(bx[i], 1200.0 + 6.0, 10.0);
        EXPECT_NEAR(by[i], -350.0 - 4.0, 10.0);
        EXPECT_NEAR(bz[i], 2800.0 + 3.0, 35.0);
        // B is the length of the corrected vector, so it matches to 1e-9.
        EXPECT_NEAR(b[i], std::sqrt(bx[i] * bx[i] + by[i] * by[i] + bz[i] * bz[i]), 1e-9);
    }
    // The sample period shown is the TrigPeriod from Config.
    EXPECT_DOUBLE_EQ(p.get(ctl::SamplePeriod), 0.01);
    EXPECT_EQ(p.get(ctl::Temperature), 0);  // asked for only while recording
    // The block's first sample lies 24 periods before the instrument's time.
    const double sinceT0 = sys::DiffSeconds(p.get(ctl::Timestamp), p.get(ctl::T0));
    EXPECT_GT(sinceT0, 0.0);
    EXPECT_LT(sinceT0, 10.0);
    // The matrix is read from "cal.dat" once for the instrument, not per block.
    UIMeasure(*f.ctx);
    // After two blocks the calibration data request has been sent exactly once.
    int calReads = 0;
    for (const std::string& m : f.bus.messages()) calReads += m.find(":MMEM:DATA?") != std::string::npos;
    EXPECT_EQ(calReads, 1);
}

TEST(MeasureState, RawUnitStoresTheSamplesAsFetched) {
    // The probe's matrix swaps X and Y: corrected blocks show it, raw ones do not.
    sim::InstrumentConfig probe;
    // The matrix rows swap X and Y. With noise, tone and offset at zero, the corrected Bx comes
    // out at the room's 1200.
    probe.rotation = {0, 1, 0, 1, 0, 0, 0, 0, 1};
    probe.field.noiseRms = 0.0;
    probe.field.toneAmplitude = 0.0;
    probe.field.offset = {0.0, 0.0, 0.0};
    config::ZorvixConfig cfg = Config(kTim, true);
    test::ProbeFixture corrected(cfg, probe);
    ASSERT_TRUE(corrected.initialised);
    UIMeasure(*corrected.ctx);
    EXPECT_NEAR(corrected.panel().get(ctl::BxArray).front(), 1200.0, 1.0);

    cfg.Units = 8;  // "ADC" after the probe's eight units
    test::ProbeFixture raw(cfg, probe);
    ASSERT_TRUE(raw.initialised);
    ASSERT_EQ(raw.panel().control("Units Num").items.at(8), "ADC");
    UIMeasure(*raw.ctx);
    // Raw counts of the probe's own X axis, which sees the room's Y field.
    EXPECT_LT(raw.panel().get(ctl::BxArray).front(), 0.0);
    EXPECT_GT(raw.panel().get(ctl::ByArray).front(), 0.0);
    // In ADC no calibration data is requested at all.
    for (const std::string& m : raw.bus.messages()) EXPECT_EQ(m.find(":MMEM:DATA?"), std::string::npos) << m;
}

// A fetch that a press left in flight is awaited as it was written: "Record"
// switched on meanwhile records from the next block on, whose fetch asks for
// the temperature; the block in flight is shown, not recorded without it.
TEST(MeasureState, AFetchLeftInFlightIsAwaitedAsWrittenAndRecordingBeginsWithTheNextBlock) {
    config::ZorvixConfig cfg = Config(kTim, true, 25);  // 25 samples 10 ms apart
    cfg.TrigTimeout = 5000;
    test::ProbeFixture f(cfg);
    ASSERT_TRUE(f.initialised);
    panel::Panel& p = f.panel();
    p.set(ctl::Record, false);
    bool pressed = false;
    // The hook runs while the runtime pumps. Once the array fetch has been written, it presses the
    // tab control, which cuts UIMeasure short with FlushSM and leaves the query in flight.
    f.runtime.setPumpHook([&] {
        if (!pressed && AnyMessageContains(f.bus, ":FETC:ARR")) {
            pressed = true;
            p.userInput(ctl::TabControl.label, panel::Value{uint16_t{1}});
        }
    });
    EXPECT_EQ(UIMeasure(*f.ctx), (StateQueue{S::FlushSM}));
    ASSERT_TRUE(pressed);
    ASSERT_TRUE(f.ctx->io.queryInFlight);

    p.discardEvents();  // the press handled; "Record" switched on
    p.set(ctl::Record, true);
    EXPECT_EQ(UIMeasure(*f.ctx), StateQueue{}) << "the block in flight, not recorded";
    EXPECT_EQ(p.get(ctl::BArray).size(), 25u);
    EXPECT_FALSE(AnyMessageContains(f.bus, ":FETC:TEMP?"));
    const std::vector<std::string> sent = f.bus.messages();
    // All the messages hold one array fetch only, because the second call awaited the pending
    // reply instead of writing the fetch again.
    EXPECT_EQ(std::count_if(sent.begin(), sent.end(),
                            [](const std::string& m) { return m.find(":FETC:ARR") != std::string::npos; }),
              1)
        << "awaited, not written again";

    // The third call fetches a new block with Record on, so it asks for the temperature and
    // returns Record.
    EXPECT_EQ(UIMeasure(*f.ctx), (StateQueue{S::Record}));
    EXPECT_TRUE(AnyMessageContains(f.bus, ":FETC:TEMP?"));
}
