// How the configuration record maps onto the commands that apply it.
#include <gtest/gtest.h>

#include "driver/ZorvixConfigSteps.h"

using namespace hm;
using namespace hm::driver;

// Calibration is off when the unit index is at or past the number of units. For example, index 5
// of 5 or 8 of 8 is off, while 7 of 8 stays on. With a count of 0 even index 0 is off. The
// enumerators are compared through their command texts.
TEST(ConfigSteps, CalibrationOffOnlyForTheUnitPastTheInstrumentsUnits) {
    struct Case {
        uint8_t units;
        size_t count;
        CalibrationFunction expected;
    } cases[] = {
        {0, 5, CalibrationFunction::STATeON},    {4, 5, CalibrationFunction::STATeON},
        {5, 5, CalibrationFunction::STATeOFF},   {6, 5, CalibrationFunction::STATeOFF},
        {255, 8, CalibrationFunction::STATeOFF}, {0, 0, CalibrationFunction::STATeOFF},
        {7, 8, CalibrationFunction::STATeON},    {8, 8, CalibrationFunction::STATeOFF},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CalibrationCommand(CalibrationForUnits(c.units, c.count)), CalibrationCommand(c.expected))
            << int(c.units) << " of " << c.count;
}

// RangeTextFor returns the list entry at the index. An index past the end, or any index into an
// empty list, gives the empty text, which SenseCommand still sends after AUTO OFF. Index 0 holds
// "Auto", the exact text that turns auto ranging on.
TEST(ConfigSteps, RangeCommandByIndex) {
    const std::vector<std::string> ranges = {"Auto", "0.1 T", "0.3 T", "1 T", "3 T"};
    struct Case {
        uint16_t range;
        const char* command;
    } cases[] = {
        {0, ":SENS:AUTO ON"},         {1, ":SENS:AUTO OFF;:SENS 0.1 T"}, {4, ":SENS:AUTO OFF;:SENS 3 T"},
        {5, ":SENS:AUTO OFF;:SENS "}, {65535, ":SENS:AUTO OFF;:SENS "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SenseCommand(SenseFunction::SENSe, RangeTextFor(ranges, c.range)), c.command) << c.range;
    EXPECT_EQ(RangeTextFor({}, 0), "");
}

// The compression numbers map 0 to integer, 1 to ":FORM PACK" and 2 to ":FORM PACK,1". Any larger
// value falls back to integer.
TEST(ConfigSteps, FormatByCompression) {
    struct Case {
        uint16_t compression;
        const char* command;
    } cases[] = {
        {0, ":FORM INT"},
        {1, ":FORM PACK"},
        {2, ":FORM PACK,1"},
        // A damaged settings file: the lossless integer format.
        {3, ":FORM INT"},
        {65535, ":FORM INT"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatCommand(FormatForCompression(c.compression)), c.command);
}

// The record holds the source as a number: 1 becomes TIMer and 2 becomes BUS. With BUS, the
// record's period and continuous flag stay set but are left out of the command.
TEST(ConfigSteps, TriggerSetupOfTheRecord) {
    config::ZorvixConfig r;
    r.TrigSource = 1;
    r.TrigCount = 25;
    r.TrigPeriod = 0.04;
    r.TrigContinuous = true;
    EXPECT_EQ(TriggerSetupCommand(TriggerSetupFor(r)),
              ":ABOR;:TRIG:SOUR TIM;:TRIG:COUN 25;:TRIG:TIM 0.040000000 s;:INIT:CONT 1");
    r.TrigSource = 2;
    EXPECT_EQ(TriggerSetupCommand(TriggerSetupFor(r)), ":ABOR;:TRIG:SOUR BUS;:TRIG:COUN 25");
}

// The default record selects source 0 (IMMediate) with one sample, so its trigger setup sends only
// the source and count. The 0.1 s period is used only once the source becomes TIMer.
TEST(ConfigSteps, DefaultRecordOfTheRoutine) {
    const config::ZorvixConfig d = DefaultZorvixConfigInput();
    EXPECT_EQ(d.Units, 0);
    EXPECT_EQ(d.Range, 0);
    EXPECT_EQ(d.AvgCount, 0);
    EXPECT_EQ(d.TrigSource, 0);
    EXPECT_EQ(d.TrigPeriod, 0.1);
    EXPECT_EQ(d.TrigCount, 1);
    EXPECT_EQ(d.TrigTimeout, 1000u);
    EXPECT_FALSE(d.TrigContinuous);
    EXPECT_EQ(d.Compression, 0);
}
