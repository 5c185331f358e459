// A block fetched after the configuration, in every trigger mode: the driver,
// the simulated instrument and its field, in virtual time.
#include <gtest/gtest.h>

#include <cmath>

#include "driver/MEASure_FETCh_READ.h"
#include "driver/TRIGger.h"
#include "driver/WaitForBusTrigger.h"
#include "driver/ZorvixConfig.h"
#include "mainroutine/SettingsRecord.h"
#include "support/SimFixture.h"

using namespace hm;
using namespace hm::driver;
using hm::test::DialogUser;
using hm::test::SimFixture;

namespace {

const sys::ErrorRecord kClean{};

MeasureResult FetchBlock(SimFixture& f, uint16_t count, uint32_t timeoutMs) {
    MeasureRequest request;
    request.function = MeasureFunction::FETCh;
    request.size = count;
    request.timeoutMs = timeoutMs;
    request.select = Select{.X = true, .Y = true, .Z = true, .Temperature = true, .Timestamp = true};
    return MEASure_FETCh_READ(f.io, request, kClean, f.resource);
}

// Every sample lies near the simulated field: the static vector, its offset,
// the tone on Z and the noise, seen through a probe turned a few tenths of a degree.
void ExpectTheSimulatedField(const Output& out, size_t count, const std::string& what) {
    const sim::ProbeField field;
    const std::vector<double>* axes[] = {&out.X, &out.Y, &out.Z};
    for (int a = 0; a < 3; ++a) {
        ASSERT_EQ(axes[a]->size(), count) << what << " axis " << a;
        const double expected = field.staticField[a] + field.offset[a];
        const double slack = 40.0 + (a == field.toneAxis ? field.toneAmplitude : 0.0);
        for (double v : *axes[a]) EXPECT_NEAR(v, expected, slack) << what << " axis " << a;
    }
    EXPECT_EQ(out.Temperature, 25) << what;
    EXPECT_GT(out.Timestamp, 0.0) << what;
}

}  // namespace

TEST(EndToEndFetch, EveryTriggerModeGivesABlockOfTrigCountSamples) {
    struct Case {
        const char* name;
        uint16_t source;
        bool continuous;
        uint16_t compression;
        uint16_t count;
    } cases[] = {
        {"immediate", 0, false, 0, 25}, {"immediate 1:2", 0, false, 1, 100},  {"immediate 1:4", 0, false, 2, 100},
        {"timer", 1, false, 0, 25},     {"timer continuous", 1, true, 0, 25}, {"bus", 2, false, 0, 4},
    };
    for (const auto& c : cases) {
        SimFixture f;
        DialogUser user(f);
        config::ZorvixConfig record = config::DefaultSettings().zorvixConfig;
        record.TrigSource = c.source;
        record.TrigContinuous = c.continuous;
        record.Compression = c.compression;
        record.TrigCount = c.count;
        ZorvixConfigResult configured = ZorvixConfig(f.io, kClean, record, f.resource);
        ASSERT_EQ(configured.errorOut, kClean) << c.name;

        // The measuring cycle: start the block unless the instrument runs on its own.
        if (!record.TrigContinuous) {
            ASSERT_EQ(TRIGger(f.io, kClean, f.resource, TriggerFunction::INITiate).errorOut, kClean) << c.name;
        }
        if (c.source == 2) {
            user.triggers(c.count);
            WaitForBusTriggerResult bus = WaitForBusTrigger(f.io, static_cast<int32_t>(record.TrigTimeout), kClean,
                                                            false, c.count, f.resource, [](int32_t) {});
            ASSERT_EQ(bus.errorOut, kClean) << c.name;
        }
        MeasureResult m = FetchBlock(f, c.count, record.TrigTimeout);
        EXPECT_EQ(m.errorOut, kClean) << c.name;
        ExpectTheSimulatedField(m.output, c.count, c.name);
    }
}

TEST(EndToEndFetch, ContinuousMeasuringGivesSuccessiveBlocks) {
    SimFixture f;
    const config::ZorvixConfig record = config::DefaultSettings().zorvixConfig;  // timer, continuous
    ASSERT_EQ(ZorvixConfig(f.io, kClean, record, f.resource).errorOut, kClean);
    MeasureResult first = FetchBlock(f, record.TrigCount, record.TrigTimeout);
    MeasureResult second = FetchBlock(f, record.TrigCount, record.TrigTimeout);
    ASSERT_EQ(first.errorOut, kClean);
    ASSERT_EQ(second.errorOut, kClean);
    // The next block ends one block's time later: 25 samples 0.04 s apart.
    EXPECT_NEAR(second.output.Timestamp - first.output.Timestamp, 25 * 0.04, 1e-6);
}

TEST(EndToEndFetch, RawConverterValuesWithCalibrationOff) {
    SimFixture f;
    config::ZorvixConfig record = config::DefaultSettings().zorvixConfig;
    record.Units = 8;  // "ADC"
    ASSERT_EQ(ZorvixConfig(f.io, kClean, record, f.resource).errorOut, kClean);
    MeasureResult m = FetchBlock(f, record.TrigCount, record.TrigTimeout);
    ASSERT_EQ(m.errorOut, kClean);
    ASSERT_EQ(m.output.Z.size(), record.TrigCount);
    // Counts, not microtesla: far from the field's 2800 uT on Z.
    EXPECT_GT(std::abs(m.output.Z.front() - 2803.0), 1000.0);
}
