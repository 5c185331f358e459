// Applying the configuration record to the simulated instrument.
#include <gtest/gtest.h>

#include <cmath>

#include "driver/TRIGger.h"
#include "driver/ZorvixConfig.h"
#include "mainroutine/SettingsRecord.h"
#include "support/SimFixture.h"

using namespace hm;
using namespace hm::driver;
using hm::test::SimFixture;
using Sent = SimFixture::Sent;

namespace {
// A default-constructed error record: tests pass it as the incoming error, and comparing
// `errorOut` against it means no error was raised or passed along.
const sys::ErrorRecord kClean{};
// Each test copies this record and changes only the fields it is about, so every other command in
// the transcript stays as in the default case.
config::ZorvixConfig DefaultRecord() { return config::DefaultSettings().zorvixConfig; }
}  // namespace

// The default record yields eleven commands, each ending in `*STB?` and each paired with its own
// value. The order is: identify, query settings, reset, arm, fetch one sample and the time,
// calibration, range, averaging, trigger, format, then a final `:INIT`.
TEST(ZorvixConfigSim, DefaultSettingsExactTranscript) {
    SimFixture f;
    ZorvixConfigResult r = ZorvixConfig(f.io, kClean, DefaultRecord(), f.resource);
    EXPECT_EQ(r.errorOut, kClean);
    EXPECT_EQ(r.dupVisaResource, f.resource);
    // Default record traced: units other than 8 give `:CAL:STAT ON`, and the range choice gives
    // `:SENS:AUTO ON`. The timer source brings `:TRIG:TIM` and `:INIT:CONT 1`, and integer
    // compression gives `:FORM INT`. Continuous measuring adds the closing `:INIT`.
    const std::vector<Sent> expected = {
        {"*IDN?", 10000},
        {":SENS:ALL?;:UNIT:ALL?;*STB?", 10000},
        {"*RST;*CLS;*SRE 0;*ESE 0;:STAT:PRES;*STB?", 10000},
        {":INIT;*STB?", 1000},
        {":FETC:ARR:X? 1,5;:FETC:TIM?;*STB?", 1000},
        {":CAL:STAT ON;*STB?", 30000},
        {":SENS:AUTO ON;*STB?", 10000},
        {":AVER:COUN 10;*STB?", 30000},
        {":ABOR;:TRIG:SOUR TIM;:TRIG:COUN 25;:TRIG:TIM 0.040000000 s;:INIT:CONT 1;*STB?", 5000},
        {":FORM INT;*STB?", 10000},
        {":INIT;*STB?", 1000},
    };
    EXPECT_EQ(f.sent(), expected);
    // The simulator's state confirms that each command took effect, not merely that it was sent.
    const sim::SimulatedInstrument& inst = f.instrument();
    EXPECT_TRUE(inst.calibrationOn());
    EXPECT_TRUE(inst.autoRange());
    EXPECT_EQ(inst.trigger().source, sim::TriggerSource::Timer);
    EXPECT_EQ(inst.trigger().count, 25);
    EXPECT_DOUBLE_EQ(inst.trigger().timerSeconds, 0.04);
    EXPECT_TRUE(inst.trigger().continuous);
    EXPECT_EQ(inst.trigger().averages, 10);
    EXPECT_EQ(inst.format(), sim::DataFormat::Integer);
    EXPECT_TRUE(inst.acquisitionArmed());
}

// The counter reads 5000 s at power-on, so `t0`, the clock minus the fetched counter, falls
// between 5000 and 5001 s before the clock reading taken just ahead of the call.
TEST(ZorvixConfigSim, TimeOriginIsTheClockMinusTheInstrumentsTimeCounter) {
    sim::InstrumentConfig config;
    config.timeCounterAtPowerOnNs = 5'000'000'000'000;  // the instrument has run for 5000 s
    SimFixture f;
    // Reconfiguring before the call makes the time fetch at index 4 read the new counter.
    f.instrument().reconfigure(config);
    const sys::TimeStamp before = f.clock.now();
    ZorvixConfigResult r = ZorvixConfig(f.io, kClean, DefaultRecord(), f.resource);
    ASSERT_FALSE(r.errorOut.status);
    // The fetched time lies a little over 5000 s after the counter's zero.
    const double origin = sys::DiffSeconds(before, r.t0);
    EXPECT_GT(origin, 5000.0);
    EXPECT_LT(origin, 5001.0);
}

// The calibration command is the sixth sent (index 5). Of units 8, 7 and 0, only 8 turns
// calibration off. Each case builds a fresh fixture so no state carries over.
TEST(ZorvixConfigSim, CalibrationOffOnlyForTheUnitPastTheInstrumentsUnits) {
    // The simulated instrument offers eight units; index 8 is the extra "ADC".
    struct Case {
        uint8_t units;
        const char* command;
        bool calibrationOn;
    } cases[] = {{8, ":CAL:STAT OFF;*STB?", false}, {7, ":CAL:STAT ON;*STB?", true}, {0, ":CAL:STAT ON;*STB?", true}};
    for (const auto& c : cases) {
        SimFixture f;
        config::ZorvixConfig record = DefaultRecord();
        record.Units = c.units;
        ASSERT_FALSE(ZorvixConfig(f.io, kClean, record, f.resource).errorOut.status);
        const auto sent = f.sent();
        ASSERT_GE(sent.size(), 6u);
        // The `uint8_t` is widened so a failure message prints the number, not a character.
        EXPECT_EQ(sent[5].text, c.command) << int(c.units);
        EXPECT_EQ(f.instrument().calibrationOn(), c.calibrationOn) << int(c.units);
    }
}

// The cases show the mappings. Range 1, 2 and 4 give 0.1, 0.3 and 3 T with autorange off. Source
// 0, 1 and 2 give IMM, TIM and BUS, and only TIM adds the timer and `:INIT:CONT 0`. Compression 0,
// 1 and 2 give INT, PACK and PACK,1.
TEST(ZorvixConfigSim, RecordChoicesReachTheInstrument) {
    struct Case {
        uint16_t range, source, compression;
        bool continuous;
        const char* rangeCommand;
        const char* triggerCommand;
        const char* formatCommand;
    } cases[] = {
        {2, 0, 1, false, ":SENS:AUTO OFF;:SENS 0.3 T;*STB?", ":ABOR;:TRIG:SOUR IMM;:TRIG:COUN 25;*STB?",
         ":FORM PACK;*STB?"},
        {4, 2, 2, false, ":SENS:AUTO OFF;:SENS 3 T;*STB?", ":ABOR;:TRIG:SOUR BUS;:TRIG:COUN 25;*STB?",
         ":FORM PACK,1;*STB?"},
        {1, 1, 0, false, ":SENS:AUTO OFF;:SENS 0.1 T;*STB?",
         ":ABOR;:TRIG:SOUR TIM;:TRIG:COUN 25;:TRIG:TIM 0.040000000 s;:INIT:CONT 0;*STB?", ":FORM INT;*STB?"},
    };
    for (const auto& c : cases) {
        SimFixture f;
        config::ZorvixConfig record = DefaultRecord();
        record.Range = c.range;
        record.TrigSource = c.source;
        record.Compression = c.compression;
        record.TrigContinuous = c.continuous;
        ZorvixConfigResult r = ZorvixConfig(f.io, kClean, record, f.resource);
        EXPECT_EQ(r.errorOut, kClean) << c.rangeCommand;
        const auto sent = f.sent();
        // Without continuous measuring there are ten commands: range at index 6, trigger at 8,
        // format at 9.
        ASSERT_EQ(sent.size(), 10u) << "no final :INIT without continuous measuring";
        EXPECT_EQ(sent[6].text, c.rangeCommand);
        EXPECT_EQ(sent[8].text, c.triggerCommand);
        EXPECT_EQ(sent[9].text, c.formatCommand);
        EXPECT_FALSE(f.instrument().autoRange());
        // The instrument's range index counts from 0, so record Range 1 selects index 0.
        EXPECT_EQ(f.instrument().rangeIndex(), c.range - 1);
    }
}

// Range 9 matches no entry, so `:SENS` goes out with an empty value. The instrument's negative
// error code is returned, and averaging (index 7) and everything after it are never sent.
TEST(ZorvixConfigSim, RangePastTheListSendsAnEmptyRangeAndReportsTheInstrumentsError) {
    SimFixture f;
    config::ZorvixConfig record = DefaultRecord();
    record.Range = 9;
    ZorvixConfigResult r = ZorvixConfig(f.io, kClean, record, f.resource);
    const auto sent = f.sent();
    ASSERT_GE(sent.size(), 7u);
    EXPECT_EQ(sent[6].text, ":SENS:AUTO OFF;:SENS ;*STB?");
    // The instrument refuses a missing range; the first failure ends the sending.
    EXPECT_TRUE(r.errorOut.status);
    EXPECT_LT(r.errorOut.code, 0);
    // The failure is read back with the error query, which is the last command sent.
    EXPECT_EQ(sent.back().text, ":SYST:ERR?;*STB?");
    for (const auto& s : sent) EXPECT_EQ(s.text.find(":AVER"), std::string::npos);
}

// A refused time fetch pushes the later commands back by one: the error query takes index 5. The
// error is not returned, and the format and final `:INIT` still close the transcript.
TEST(ZorvixConfigSim, AFailedTimeFetchIsNotReported) {
    SimFixture f;
    f.instrument().refuseCommand(":FETC:TIM?");
    const sys::TimeStamp before = f.clock.now();
    ZorvixConfigResult r = ZorvixConfig(f.io, kClean, DefaultRecord(), f.resource);
    EXPECT_EQ(r.errorOut, kClean);
    const auto sent = f.sent();
    // The fetch's error was drained from the queue, and the whole record followed.
    ASSERT_GE(sent.size(), 7u);
    EXPECT_EQ(sent[4].text, ":FETC:ARR:X? 1,5;:FETC:TIM?;*STB?");
    EXPECT_EQ(sent[5].text, ":SYST:ERR?;*STB?");
    EXPECT_EQ(sent.back().text, ":INIT;*STB?");
    EXPECT_EQ(sent[sent.size() - 2].text, ":FORM INT;*STB?");
    // Without a time the origin is the clock at the start.
    EXPECT_EQ(r.t0, before);
}

// Unplugging the instrument's serial before the call makes the driver's I/O fail with the
// connection-lost code, which is returned as the error.
TEST(ZorvixConfigSim, AnInstrumentGoneMidwayIsReported) {
    SimFixture f;
    f.visa.unplug(f.instrument().config().serial);
    ZorvixConfigResult r = ZorvixConfig(f.io, kClean, DefaultRecord(), f.resource);
    EXPECT_TRUE(r.errorOut.status);
    EXPECT_EQ(r.errorOut.code, visa::kErrorConnectionLost);
}

// With an error already set, the record is skipped. The error and resource pass through unchanged,
// `t0` stays default, and the lower-level transcript stays empty.
TEST(ZorvixConfigSim, IncomingErrorSendsNothing) {
    SimFixture f;
    const sys::ErrorRecord incoming{true, -113, "Undefined header"};
    ZorvixConfigResult r = ZorvixConfig(f.io, incoming, DefaultRecord(), f.resource);
    EXPECT_EQ(r.errorOut, incoming);
    EXPECT_EQ(r.t0, sys::TimeStamp{});
    EXPECT_EQ(r.dupVisaResource, f.resource);
    EXPECT_TRUE(f.visa.transcript().empty());
}

// Only calibration and trigger commands are ruled out; other commands may still appear in the
// transcript.
TEST(ZorvixConfigSim, SendsNothingOfTheRecordWhileTheApplicationCloses) {
    SimFixture f;
    f.runtime.requestStop();
    ZorvixConfig(f.io, kClean, DefaultRecord(), f.resource);
    for (const auto& s : f.sent()) {
        EXPECT_EQ(s.text.find(":CAL:"), std::string::npos) << s.text;
        EXPECT_EQ(s.text.find(":TRIG:"), std::string::npos) << s.text;
    }
}

// After the default (timer, continuous) configuration, an `INITiate` from `TRIGger` raises no
// error and leaves the instrument's error queue empty.
TEST(ZorvixConfigSim, ContinuousTimerModeThenInitSucceeds) {
    SimFixture f;
    ASSERT_EQ(ZorvixConfig(f.io, kClean, DefaultRecord(), f.resource).errorOut, kClean);
    // The measuring cycle's start, sent while the instrument measures continuously.
    TriggerResult r = TRIGger(f.io, kClean, f.resource, TriggerFunction::INITiate);
    EXPECT_EQ(r.errorOut, kClean);
    EXPECT_TRUE(f.instrument().errorQueue().empty());
}

// The overload without a record uses the routine's own defaults. These send an averaging count of
// 0, which the instrument refuses with -224, so no trigger command follows.
TEST(ZorvixConfigSim, DefaultRecordOfTheRoutine) {
    SimFixture f;
    ZorvixConfigResult r = ZorvixConfig(f.io, kClean, f.resource);
    const auto sent = f.sent();
    ASSERT_GE(sent.size(), 8u);
    EXPECT_EQ(sent[5].text, ":CAL:STAT ON;*STB?");
    EXPECT_EQ(sent[6].text, ":SENS:AUTO ON;*STB?");
    EXPECT_EQ(sent[7].text, ":AVER:COUN 0;*STB?");
    // The instrument takes averaging counts from 1: its refusal ends the sending.
    EXPECT_EQ(r.errorOut.code, -224);
    for (const auto& s : sent) EXPECT_EQ(s.text.find(":TRIG:SOUR"), std::string::npos);
}
