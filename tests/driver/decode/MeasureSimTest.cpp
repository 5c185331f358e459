// MEASure_FETCh_READ against the simulated instrument: what it sends, and what
// the decoder makes of the instrument's answers in each encoding.
#include "driver/MEASure_FETCh_READ.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "driver/Straighten.h"
#include "driver/WriteAndRead.h"
#include "driver/ident/DriverStand.h"

namespace hm::driver {
namespace {

using testing::DriverStand;

constexpr Select kAll{true, true, true, true, true};

sim::InstrumentConfig QuietProbe() {
    sim::InstrumentConfig c;
    c.field.noiseRms = 0.0;
    c.field.toneAmplitude = 0.0;
    c.field.offset = {0, 0, 0};
    return c;
}

void Send(DriverStand& stand, const std::string& command) {
    const WriteAndReadResult r = WriteAndRead(stand.io, 1024, 10000, {}, command, stand.resource());
    ASSERT_EQ(r.errorOut, sys::ErrorRecord{}) << command;
}

MeasureRequest Fetch(uint16_t size, Select select = kAll) {
    MeasureRequest request;
    request.function = MeasureFunction::FETCh;
    request.size = size;
    request.timeoutMs = 5000;
    request.select = select;
    return request;
}

// Raw converter counts (whole numbers, so ASCII carries no decimals) of a field
// with a 1 Hz tone on Z; every block starts on a whole second of the
// instrument's clock, so each format sees the same samples.
TEST(MeasureSim, TheThreeEncodingsDecodeToTheSameArrays) {
    sim::InstrumentConfig probe = QuietProbe();
    probe.field.toneAmplitude = 5.0;
    probe.field.toneFrequencyHz = 1.0;
    DriverStand stand({probe});
    Send(stand, ":CAL:STAT OFF;:TRIG:SOUR TIM;:TRIG:COUN 200;:TRIG:TIM 0.01");

    std::vector<Output> outputs;
    for (const char* format : {"ASC", "INT", "PACK", "PACK,1"}) {
        SCOPED_TRACE(format);
        Send(stand, std::string(":FORM ") + format);
        stand.clock.advance(1000 - stand.clock.tickMs() % 1000);
        Send(stand, ":INIT");
        const MeasureResult r = MEASure_FETCh_READ(stand.io, Fetch(200), {}, stand.resource());
        ASSERT_EQ(r.errorOut, sys::ErrorRecord{});
        EXPECT_EQ(r.output.X.size(), 200u);
        EXPECT_EQ(r.output.Temperature, 25);
        outputs.push_back(r.output);
    }
    const auto [lowest, highest] = std::minmax_element(outputs[0].Z.begin(), outputs[0].Z.end());
    EXPECT_GT(*highest - *lowest, 100.0);  // the packed differences are not all zero
    for (size_t i = 1; i < outputs.size(); ++i) {
        EXPECT_EQ(outputs[i].X, outputs[0].X) << i;
        EXPECT_EQ(outputs[i].Y, outputs[0].Y) << i;
        EXPECT_EQ(outputs[i].Z, outputs[0].Z) << i;
        // Each block ends a whole number of seconds after the one before.
        const double gap = outputs[i].Timestamp - outputs[i - 1].Timestamp;
        EXPECT_NEAR(gap, std::round(gap), 1e-6) << i;
        EXPECT_GE(gap, 1.0) << i;
    }
}

// Decoding and the rotation from "cal.dat" together give the room's field back
// (the simulated probe sees it through the inverse of its stored matrix).
TEST(MeasureSim, StraightenedBlockIsTheRoomField) {
    DriverStand stand({QuietProbe()});
    Send(stand, ":TRIG:COUN 10");
    const MeasureResult m = MEASure_FETCh_READ(
        stand.io,
        [] {
            MeasureRequest r;
            r.size = 10;
            r.select = kAll;
            return r;
        }(),
        {}, stand.resource());
    ASSERT_EQ(m.errorOut, sys::ErrorRecord{});
    StraightenCache cache;
    const StraightenResult s =
        Straighten(stand.io, cache, m.errorOut, m.output.X, m.output.Y, m.output.Z, m.dupVisaResource);
    ASSERT_EQ(s.errorOut, sys::ErrorRecord{});
    ASSERT_EQ(s.bxOut.size(), 10u);
    for (size_t k = 0; k < 10; ++k) {
        EXPECT_NEAR(s.bxOut[k], 1200.0, 1e-3);
        EXPECT_NEAR(s.byOut[k], -350.0, 1e-3);
        EXPECT_NEAR(s.bzOut[k], 2800.0, 1e-3);
    }
}

TEST(MeasureSim, OverRangeWarningComesWithTheData) {
    sim::InstrumentConfig probe = QuietProbe();
    probe.field.staticField = {200000.0, 0.0, 0.0};
    DriverStand stand({probe});
    Send(stand, ":SENS:AUTO OFF;:SENS 0.1 T;:FORM INT;:TRIG:COUN 4");
    const MeasureResult r = MEASure_FETCh_READ(
        stand.io,
        [] {
            MeasureRequest q;
            q.size = 4;
            q.select = {true, false, false, false, false};
            return q;
        }(),
        {}, stand.resource());
    EXPECT_EQ(r.errorOut.code, 205);
    EXPECT_EQ(r.output.X, std::vector<double>(4, 100000.0));  // clamped to full scale
}

TEST(MeasureSim, IncomingErrorSendsNothingAndDecodesTheEmptyAnswer) {
    DriverStand stand;
    const sys::ErrorRecord earlier = testing::SomeError();
    const MeasureResult r = MEASure_FETCh_READ(stand.io, Fetch(100), earlier, stand.resource());
    EXPECT_EQ(r.errorOut, earlier);
    EXPECT_EQ(r.output, (Output{{0}, {0}, {0}, 0, 0.0, 0}));
    EXPECT_EQ(r.dupVisaResource, stand.resource());
    EXPECT_TRUE(stand.sim.messages().empty());
}

TEST(MeasureSim, SendsTheBuiltCommandWithTheLargeReadAndItsTimeout) {
    DriverStand stand;
    Send(stand, ":INIT");
    stand.sim.clearTranscript();
    const MeasureResult r =
        MEASure_FETCh_READ(stand.io, Fetch(1, {true, false, false, false, true}), {}, stand.resource());
    EXPECT_EQ(r.errorOut, sys::ErrorRecord{});
    ASSERT_EQ(stand.sim.transcript().size(), 1u);
    EXPECT_EQ(stand.sim.transcript()[0].text, ":FETC:ARR:X? 1,5;:FETC:TIM?;*STB?");
    EXPECT_EQ(stand.sim.transcript()[0].timeoutMs, 5000u);
    EXPECT_EQ(r.output.X.size(), 1u);
    EXPECT_GT(r.output.Timestamp, 0.0);
}

}  // namespace
}  // namespace hm::driver
