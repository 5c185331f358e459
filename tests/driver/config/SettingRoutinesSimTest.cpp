// The setting and trigger routines against the simulated instrument: what each
// one leaves in the instrument, what its queries read back, and the trigger model.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "driver/AVERage.h"
#include "driver/CALibration.h"
#include "driver/FORMat.h"
#include "driver/SENSe.h"
#include "driver/TRIGger.h"
#include "driver/WriteAndRead.h"
#include "support/SimFixture.h"

using namespace hm;
using namespace hm::driver;
using hm::test::SimFixture;

namespace {

// A default error record stands for "no error". It is passed in to let the routines run, and
// results are compared with it to show that none was raised.
const sys::ErrorRecord kClean{};

// The result of one fetch: the error, and how many samples the answer held. The count stays 0 when
// nothing came back.
struct Fetched {
    sys::ErrorRecord errorOut;
    size_t samples = 0;
};

// A fetch of the X axis in the instrument's reset format (ASCII), counted by its commas.
Fetched FetchX(SimFixture& f, uint16_t count, uint32_t timeoutMs) {
    // The timeout is passed through unchanged, so a fetch with no block to deliver ends in a
    // timeout error on the fixture's clock.
    WriteAndReadResult r =
        WriteAndRead(f.io, 49216, timeoutMs, kClean, ":FETC:ARR:X? " + std::to_string(count) + ",5", f.resource);
    // An empty answer, as after a timeout, counts as no samples. Without this check the comma
    // count below would report one.
    if (r.response.empty()) return {r.errorOut, 0};
    // Samples are the commas plus one, e.g. "1,2,3" counts 3.
    return {r.errorOut, static_cast<size_t>(std::count(r.response.begin(), r.response.end(), ',')) + 1};
}

}  // namespace

// With status set on the incoming error, every routine returns that error and the given resource
// untouched. The resource differs from the fixture's, so getting it back shows it was passed
// through. The empty transcript shows that no routine wrote or read anything.
TEST(SettingRoutinesSim, IncomingErrorSendsNothingAndPassesOn) {
    SimFixture f;
    const sys::ErrorRecord e{true, -224, "Illegal parameter value"};
    const std::string other = "USB0::0x2E8D::0x0A5C::0A5C0999::INSTR";
    AverageResult a = AVERage(f.io, e, other, AverageFunction::Count, 10);
    CalibrationResult c = CALibration(f.io, e, other, CalibrationFunction::STATeOFF);
    FormatResult fo = FORMat(f.io, e, other, FormatFunction::ASCii);
    SenseResult s = SENSe(f.io, e, other, SenseFunction::SENSeQuery);
    TriggerResult t = TRIGger(f.io, e, other, TriggerFunction::INITiate);
    for (const auto& [err, dup] : {std::pair{a.errorOut, a.dupVisaResource},
                                   {c.errorOut, c.dupVisaResource},
                                   {fo.errorOut, fo.dupVisaResource},
                                   {s.errorOut, s.dupVisaResource},
                                   {t.errorOut, t.dupVisaResource}}) {
        EXPECT_EQ(err, e);
        EXPECT_EQ(dup, other);
    }
    // Outputs keep their defaults when a routine does nothing, e.g. no range and auto off.
    EXPECT_EQ(a.countOut, 0);
    EXPECT_FALSE(s.autoRange);
    EXPECT_EQ(s.rangeOut, "");
    EXPECT_TRUE(f.visa.transcript().empty());
}

TEST(SettingRoutinesSim, AveragingSetAndReadBack) {
    SimFixture f;
    AverageResult set = AVERage(f.io, kClean, f.resource, AverageFunction::Count, 10);
    EXPECT_EQ(set.errorOut, kClean);
    // A set command gets an empty answer, which the count parse reads as 0.
    EXPECT_EQ(set.countOut, 0) << "a set command's answer is empty";
    EXPECT_EQ(f.instrument().trigger().averages, 10);
    // With only the I/O, the error and the resource, AVERage runs the count query.
    AverageResult query = AVERage(f.io, kClean, f.resource);
    EXPECT_EQ(query.errorOut, kClean);
    EXPECT_EQ(query.countOut, 10);
    EXPECT_EQ(f.sent().back().timeoutMs, 30000u);

    // Beyond what the instrument takes: its error comes out.
    AverageResult refused = AVERage(f.io, kClean, f.resource, AverageFunction::Count, 0);
    // A count of 0 is sent as ":AVER:COUN 0" and refused by the instrument with -224. The
    // averaging stays at the earlier 10, so a refused set changes nothing.
    EXPECT_TRUE(refused.errorOut.status);
    EXPECT_EQ(refused.errorOut.code, -224);
    EXPECT_EQ(f.instrument().trigger().averages, 10);
}

TEST(SettingRoutinesSim, CalibrationStateAndOffsetNulling) {
    SimFixture f;
    // The simulated instrument starts with calibration on.
    EXPECT_TRUE(f.instrument().calibrationOn());
    EXPECT_EQ(CALibration(f.io, kClean, f.resource, CalibrationFunction::STATeOFF).errorOut, kClean);
    EXPECT_FALSE(f.instrument().calibrationOn());
    // The query answers are compared with each other rather than with fixed texts. They only need
    // to differ and not be empty.
    const std::string off = CALibration(f.io, kClean, f.resource, CalibrationFunction::STATeQuery).state;
    EXPECT_EQ(CALibration(f.io, kClean, f.resource, CalibrationFunction::STATeON).errorOut, kClean);
    EXPECT_TRUE(f.instrument().calibrationOn());
    const std::string on = CALibration(f.io, kClean, f.resource, CalibrationFunction::STATeQuery).state;
    EXPECT_NE(on, off);
    EXPECT_FALSE(on.empty());

    EXPECT_FALSE(f.instrument().offsetNulled());
    const uint32_t before = f.clock.tickMs();
    // INITiate is the default function. It nulls the offset, and the nulling moves the fixture's
    // clock on by at least 2 s.
    CalibrationResult init = CALibration(f.io, kClean, f.resource);  // "INITiate"
    EXPECT_EQ(init.errorOut, kClean);
    EXPECT_TRUE(f.instrument().offsetNulled());
    EXPECT_GE(f.clock.tickMs() - before, 2000u) << "the nulling takes the instrument 2 s";
    // The command goes out with "*STB?" appended, so it is sent as a query with a 30000 ms
    // timeout, longer than the 2 s nulling.
    EXPECT_EQ(f.sent().back().text, ":CAL:INIT;*STB?");
    EXPECT_EQ(f.sent().back().timeoutMs, 30000u);
    // ZERO is only checked to raise no error.
    EXPECT_EQ(CALibration(f.io, kClean, f.resource, CalibrationFunction::ZERO).errorOut, kClean);
}

TEST(SettingRoutinesSim, FormatsSetAndReadBack) {
    struct Case {
        FormatFunction function;
        sim::DataFormat format;
    } cases[] = {
        {FormatFunction::INTeger, sim::DataFormat::Integer},
        {FormatFunction::PACKed2, sim::DataFormat::Packed2},
        {FormatFunction::PACKed1, sim::DataFormat::Packed1},
        {FormatFunction::ASCii, sim::DataFormat::Ascii},
    };
    // All cases share one fixture, in order, so each set replaces the format left by the one
    // before. ASCii comes last, which leaves the reset format.
    SimFixture f;
    std::vector<std::string> answers;
    for (const auto& c : cases) {
        EXPECT_EQ(FORMat(f.io, kClean, f.resource, c.function).errorOut, kClean);
        EXPECT_EQ(f.instrument().format(), c.format);
        FormatResult q = FORMat(f.io, kClean, f.resource);
        EXPECT_EQ(q.errorOut, kClean);
        answers.push_back(q.response);
    }
    // PACKed2 reads back as "PACK" and PACKed1 as "PACK,1": the same texts FormatCommand sends for
    // them.
    EXPECT_EQ(answers, (std::vector<std::string>{"INT", "PACK", "PACK,1", "ASC"}));
}

TEST(SettingRoutinesSim, RangeSetAndReadBack) {
    SimFixture f;
    // With no function given, SENSe queries. At reset the instrument answers with auto ranging on.
    SenseResult q = SENSe(f.io, kClean, f.resource);  // a query by default
    EXPECT_EQ(q.errorOut, kClean);
    EXPECT_TRUE(q.autoRange);

    // SenseCommand sends AUTO OFF before the range, so auto is off afterwards. The instrument
    // keeps "0.3 T" as its range index 1.
    EXPECT_EQ(SENSe(f.io, kClean, f.resource, SenseFunction::SENSe, "0.3 T").errorOut, kClean);
    EXPECT_FALSE(f.instrument().autoRange());
    EXPECT_EQ(f.instrument().rangeIndex(), 1);
    q = SENSe(f.io, kClean, f.resource);
    EXPECT_EQ(q.rangeOut, "0.3 T");
    EXPECT_FALSE(q.autoRange);

    EXPECT_EQ(SENSe(f.io, kClean, f.resource, SenseFunction::SENSe, "Auto").errorOut, kClean);
    q = SENSe(f.io, kClean, f.resource);
    EXPECT_TRUE(q.autoRange);
    // Auto picks the smallest range that holds the default field.
    EXPECT_EQ(q.rangeOut, "0.1 T");

    // Lower-case "auto" is not the exact "Auto", so it is sent as a range value, and the
    // instrument refuses it.
    SenseResult unknown = SENSe(f.io, kClean, f.resource, SenseFunction::SENSe, "auto");
    EXPECT_TRUE(unknown.errorOut.status);
}

TEST(SettingRoutinesSim, TriggerSetupReadBack) {
    SimFixture f;
    TriggerSetup setup{TriggerSource::TIMer, 25, 0.04, true};
    // Here the setup call is given 5000 ms as its timeout.
    EXPECT_EQ(TRIGger(f.io, kClean, f.resource, TriggerFunction::Setup, 5000, setup).errorOut, kClean);
    const sim::TriggerSettings& t = f.instrument().trigger();
    EXPECT_EQ(t.source, sim::TriggerSource::Timer);
    EXPECT_EQ(t.count, 25);
    EXPECT_DOUBLE_EQ(t.timerSeconds, 0.04);
    EXPECT_TRUE(t.continuous);
    TriggerResult q = TRIGger(f.io, kClean, f.resource);  // the setup query by default
    EXPECT_EQ(q.errorOut, kClean);
    // The setup query joins four answers with ';', so three separators, and the source comes first
    // as "TIM".
    EXPECT_EQ(std::count(q.response.begin(), q.response.end(), ';'), 3) << q.response;
    EXPECT_EQ(q.response.substr(0, 4), "TIM;") << q.response;
}

// Each mode gets its own fixture, so the trigger state of one never carries into the next.
TEST(SettingRoutinesSim, TriggerModel) {
    // IMMediate: one start, one block at the fastest rate.
    {
        SimFixture f;
        ASSERT_EQ(
            TRIGger(f.io, kClean, f.resource, TriggerFunction::Setup, 1000, {TriggerSource::IMMediate, 50, 0.1, false})
                .errorOut,
            kClean);
        ASSERT_EQ(TRIGger(f.io, kClean, f.resource, TriggerFunction::INITiate).errorOut, kClean);
        Fetched m = FetchX(f, 50, 1000);
        EXPECT_EQ(m.errorOut, kClean);
        EXPECT_EQ(m.samples, 50u);
        // After delivering its one block, the IMMediate acquisition is no longer armed.
        EXPECT_FALSE(f.instrument().acquisitionArmed());
        // Without a new start there is no new block: the fetch waits in vain.
        Fetched again = FetchX(f, 50, 500);
        EXPECT_EQ(again.errorOut.code, visa::kErrorTimeout);
    }
    // TIMer: one sample per period, so the block takes count x period.
    {
        SimFixture f;
        ASSERT_EQ(
            TRIGger(f.io, kClean, f.resource, TriggerFunction::Setup, 1000, {TriggerSource::TIMer, 20, 0.05, false})
                .errorOut,
            kClean);
        ASSERT_EQ(TRIGger(f.io, kClean, f.resource, TriggerFunction::INITiate).errorOut, kClean);
        // ":INIT" again while armed is accepted silently.
        ASSERT_EQ(TRIGger(f.io, kClean, f.resource, TriggerFunction::INITiate).errorOut, kClean);
        const uint32_t start = f.clock.tickMs();
        Fetched m = FetchX(f, 20, 5000);
        EXPECT_EQ(m.errorOut, kClean);
        EXPECT_EQ(m.samples, 20u);
        // 20 samples at 0.05 s span 1000 ms. The test requires at least 900 ms of the fixture's
        // clock.
        EXPECT_GE(f.clock.tickMs() - start, 900u);
    }
    // BUS: the block waits for its triggers; ABORt disarms.
    {
        SimFixture f;
        ASSERT_EQ(TRIGger(f.io, kClean, f.resource, TriggerFunction::Setup, 1000, {TriggerSource::BUS, 2, 0.1, false})
                      .errorOut,
                  kClean);
        ASSERT_EQ(TRIGger(f.io, kClean, f.resource, TriggerFunction::INITiate).errorOut, kClean);
        // Armed but given no bus triggers, the fetch times out after 300 ms.
        EXPECT_EQ(FetchX(f, 2, 300).errorOut.code, visa::kErrorTimeout);
        ASSERT_EQ(TRIGger(f.io, kClean, f.resource, TriggerFunction::ABORt).errorOut, kClean);
        EXPECT_FALSE(f.instrument().acquisitionArmed());
        // Armed again after the ABORt, so the two triggers below fill a new block of the setup's
        // count of 2.
        ASSERT_EQ(TRIGger(f.io, kClean, f.resource, TriggerFunction::INITiate).errorOut, kClean);
        visa::ViSession s = 0;
        // The session is looked up for the fixture's resource, so the triggers reach the
        // instrument the driver talks to.
        ASSERT_EQ(f.visa.sessionFor(f.resource, s), visa::kSuccess);
        f.visa.assertTrigger(s);
        f.visa.assertTrigger(s);
        Fetched m = FetchX(f, 2, 300);
        EXPECT_EQ(m.errorOut, kClean);
        EXPECT_EQ(m.samples, 2u);
    }
    // Continuous: the instrument re-arms after every block; ":INIT" meanwhile is accepted.
    {
        SimFixture f;
        ASSERT_EQ(
            TRIGger(f.io, kClean, f.resource, TriggerFunction::Setup, 1000, {TriggerSource::TIMer, 10, 0.01, true})
                .errorOut,
            kClean);
        ASSERT_EQ(TRIGger(f.io, kClean, f.resource, TriggerFunction::INITiate).errorOut, kClean);
        // Each pass fetches a block and then sends INIT. Three blocks in a row, and the armed
        // state at the end, show that continuous mode re-arms by itself.
        for (int block = 0; block < 3; ++block) {
            Fetched m = FetchX(f, 10, 1000);
            EXPECT_EQ(m.errorOut, kClean) << block;
            EXPECT_EQ(m.samples, 10u) << block;
            EXPECT_EQ(TRIGger(f.io, kClean, f.resource, TriggerFunction::INITiate).errorOut, kClean) << block;
        }
        EXPECT_TRUE(f.instrument().acquisitionArmed());
    }
}

TEST(SettingRoutinesSim, AveragingSlowsTheSamplesAndATooFastTimerIsReported) {
    // Immediate samples take one conversion time per averaged reading.
    uint32_t took[2] = {};
    // Only the averaging differs between the two runs. Each run has 20 immediate samples and its
    // own fixture.
    const uint16_t averages[2] = {1, 1000};
    for (int i = 0; i < 2; ++i) {
        SimFixture f;
        ASSERT_EQ(AVERage(f.io, kClean, f.resource, AverageFunction::Count, averages[i]).errorOut, kClean);
        ASSERT_EQ(
            TRIGger(f.io, kClean, f.resource, TriggerFunction::Setup, 1000, {TriggerSource::IMMediate, 20, 0.1, false})
                .errorOut,
            kClean);
        ASSERT_EQ(TRIGger(f.io, kClean, f.resource, TriggerFunction::INITiate).errorOut, kClean);
        const uint32_t start = f.clock.tickMs();
        ASSERT_EQ(FetchX(f, 20, 10000).errorOut, kClean);
        took[i] = f.clock.tickMs() - start;
    }
    // 20 × 1000 × 0.1465 ms = 2930 ms, hence the lower bound of 2900.
    EXPECT_GE(took[1], 2900u) << "20 samples of 1000 conversions of 0.1465 ms";
    // With one conversion per sample, 20 × 0.1465 ms ≈ 2.9 ms, well under 100.
    EXPECT_LT(took[0], 100u);

    // A timer period below what the averaging allows: warning 204 with the block.
    SimFixture f;
    // 1000 averages need about 146.5 ms per sample, longer than the 0.04 s timer period below.
    ASSERT_EQ(AVERage(f.io, kClean, f.resource, AverageFunction::Count, 1000).errorOut, kClean);
    ASSERT_EQ(TRIGger(f.io, kClean, f.resource, TriggerFunction::Setup, 1000, {TriggerSource::TIMer, 5, 0.04, false})
                  .errorOut,
              kClean);
    ASSERT_EQ(TRIGger(f.io, kClean, f.resource, TriggerFunction::INITiate).errorOut, kClean);
    Fetched m = FetchX(f, 5, 10000);
    // The too-short period comes back as code 204 in the fetch's error, yet all 5 samples arrive,
    // so the report does not cost the block.
    EXPECT_EQ(m.errorOut.code, 204);
    EXPECT_EQ(m.samples, 5u);
}
