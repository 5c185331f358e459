// The largest block the instrument setup dialog allows, 4096 samples per axis,
// configured, fetched and decoded whole in every answer format.
#include <gtest/gtest.h>

#include <cmath>

#include "driver/MEASure_FETCh_READ.h"
#include "driver/TRIGger.h"
#include "driver/ZorvixConfig.h"
#include "driver/ZorvixConfigRecord.h"
#include "mainroutine/SettingsRecord.h"
#include "support/SimFixture.h"

using namespace hm;
using namespace hm::driver;
using hm::test::SimFixture;

TEST(LargestBlock, FourThousandNinetySixSamplesArriveWholeInEveryFormat) {
    ASSERT_EQ(config::kTrigCountMax, 4096);
    const sim::ProbeField field;
    for (uint16_t compression : {0, 1, 2}) {
        SimFixture f;
        config::ZorvixConfig record = config::DefaultSettings().zorvixConfig;
        record.TrigSource = 0;  // immediate: the block is taken at the fastest rate
        record.TrigContinuous = false;
        record.AvgCount = 1;
        record.Compression = compression;
        record.TrigCount = config::kTrigCountMax;
        ASSERT_FALSE(ZorvixConfig(f.io, {}, record, f.resource).errorOut.status) << compression;
        ASSERT_FALSE(TRIGger(f.io, {}, f.resource, TriggerFunction::INITiate).errorOut.status) << compression;

        MeasureRequest request;
        request.function = MeasureFunction::FETCh;
        request.size = record.TrigCount;
        request.timeoutMs = record.TrigTimeout;
        request.select = Select{.X = true, .Y = true, .Z = true, .Temperature = true, .Timestamp = true};
        const MeasureResult m = MEASure_FETCh_READ(f.io, request, {}, f.resource);
        ASSERT_FALSE(m.errorOut.status) << compression << " " << m.errorOut.source;
        const std::vector<double>* axes[] = {&m.output.X, &m.output.Y, &m.output.Z};
        for (int a = 0; a < 3; ++a) {
            ASSERT_EQ(axes[a]->size(), 4096u) << compression << " axis " << a;
            // The last samples too lie near the field: nothing was cut off or shifted.
            const double expected = field.staticField[a] + field.offset[a];
            const double slack = 40.0 + (a == field.toneAxis ? field.toneAmplitude : 0.0);
            EXPECT_NEAR(axes[a]->front(), expected, slack) << compression << " axis " << a;
            EXPECT_NEAR(axes[a]->back(), expected, slack) << compression << " axis " << a;
        }
        EXPECT_EQ(m.output.Temperature, 25) << compression;
    }
}
