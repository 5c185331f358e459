// The command texts of the setting and trigger routines, built without an instrument.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <string>

#include "driver/CommandTexts.h"

using namespace hm::driver;

// Each case pairs a command built when the array is initialized with its expected text. A function
// value outside its enumeration still gives a command: AverageFunction{2}, FormatFunction{9} and
// TriggerFunction{7} give that routine's query, and CalibrationFunction{5} or {0xFFFF} gives
// ":CAL:INIT". SenseCommand turns auto ranging on only for the exact text "Auto". "auto", "Auto "
// and the empty text are each sent as a range after AUTO OFF. For the trigger setup, only the
// TIMer source adds the period and the continuous flag.
TEST(CommandText, EveryRoutineAndChoice) {
    struct Case {
        std::string built, expected;
    } cases[] = {
        {AverageCommand(AverageFunction::CountQuery, 10), ":AVER:COUN?"},
        {AverageCommand(AverageFunction::Count, 10), ":AVER:COUN 10"},
        {AverageCommand(AverageFunction::Count, 0), ":AVER:COUN 0"},
        {AverageCommand(AverageFunction::Count, 65535), ":AVER:COUN 65535"},
        {AverageCommand(AverageFunction{2}, 10), ":AVER:COUN?"},

        {CalibrationCommand(CalibrationFunction::INITiate), ":CAL:INIT"},
        {CalibrationCommand(CalibrationFunction::ZERO), ":CAL:ZER"},
        {CalibrationCommand(CalibrationFunction::STATeQuery), ":CAL:STAT?"},
        {CalibrationCommand(CalibrationFunction::STATeON), ":CAL:STAT ON"},
        {CalibrationCommand(CalibrationFunction::STATeOFF), ":CAL:STAT OFF"},
        {CalibrationCommand(CalibrationFunction{5}), ":CAL:INIT"},
        {CalibrationCommand(CalibrationFunction{0xFFFF}), ":CAL:INIT"},

        {FormatCommand(FormatFunction::Query), ":FORM?"},
        {FormatCommand(FormatFunction::ASCii), ":FORM ASC"},
        {FormatCommand(FormatFunction::INTeger), ":FORM INT"},
        {FormatCommand(FormatFunction::PACKed1), ":FORM PACK,1"},
        {FormatCommand(FormatFunction::PACKed2), ":FORM PACK"},
        {FormatCommand(FormatFunction{9}), ":FORM?"},

        {SenseCommand(SenseFunction::SENSeQuery, "0.1 T"), ":SENS?;:SENS:AUTO?"},
        {SenseCommand(SenseFunction::SENSe, "Auto"), ":SENS:AUTO ON"},
        {SenseCommand(SenseFunction::SENSe, "0.1 T"), ":SENS:AUTO OFF;:SENS 0.1 T"},
        {SenseCommand(SenseFunction::SENSe, "auto"), ":SENS:AUTO OFF;:SENS auto"},
        {SenseCommand(SenseFunction::SENSe, ""), ":SENS:AUTO OFF;:SENS "},
        {SenseCommand(SenseFunction::SENSe, "Auto "), ":SENS:AUTO OFF;:SENS Auto "},

        {TriggerCommand(TriggerFunction::SetupQuery), ":TRIG:SOUR?;:TRIG:COUN?;:TRIG:TIM?;:INIT:CONT?"},
        {TriggerCommand(TriggerFunction{7}), ":TRIG:SOUR?;:TRIG:COUN?;:TRIG:TIM?;:INIT:CONT?"},
        {TriggerCommand(TriggerFunction::INITiate, {TriggerSource::TIMer, 25, 0.04, true}), ":INIT"},
        {TriggerCommand(TriggerFunction::ABORt, {TriggerSource::TIMer, 25, 0.04, true}), ":ABOR"},
        {TriggerCommand(TriggerFunction::Setup, {TriggerSource::IMMediate, 25, 0.04, true}),
         ":ABOR;:TRIG:SOUR IMM;:TRIG:COUN 25"},
        {TriggerCommand(TriggerFunction::Setup, {TriggerSource::BUS, 25, 0.04, true}),
         ":ABOR;:TRIG:SOUR BUS;:TRIG:COUN 25"},
        {TriggerCommand(TriggerFunction::Setup, {TriggerSource::TIMer, 25, 0.04, true}),
         ":ABOR;:TRIG:SOUR TIM;:TRIG:COUN 25;:TRIG:TIM 0.040000000 s;:INIT:CONT 1"},
        {TriggerCommand(TriggerFunction::Setup, {TriggerSource::TIMer, 25, 0.04, false}),
         ":ABOR;:TRIG:SOUR TIM;:TRIG:COUN 25;:TRIG:TIM 0.040000000 s;:INIT:CONT 0"},
        {TriggerCommand(TriggerFunction::Setup, {TriggerSource::TIMer, 1, 2.5, false}),
         ":ABOR;:TRIG:SOUR TIM;:TRIG:COUN 1;:TRIG:TIM 2.500000000 s;:INIT:CONT 0"},
        // Rounded to nine decimals, never in exponent form.
        {TriggerCommand(TriggerFunction::Setup, {TriggerSource::TIMer, 2048, 0.0001234567891, false}),
         ":ABOR;:TRIG:SOUR TIM;:TRIG:COUN 2048;:TRIG:TIM 0.000123457 s;:INIT:CONT 0"},
        {TriggerCommand(TriggerFunction::Setup, {TriggerSource::TIMer, 65535, 1e-12, false}),
         ":ABOR;:TRIG:SOUR TIM;:TRIG:COUN 65535;:TRIG:TIM 0.000000000 s;:INIT:CONT 0"},
        {TriggerCommand(TriggerFunction::Setup, {TriggerSource::IMMediate, 0, 0.1, false}),
         ":ABOR;:TRIG:SOUR IMM;:TRIG:COUN 0"},
        // A source number beyond the enumeration (a damaged settings file) is sent as IMM.
        {TriggerCommand(TriggerFunction::Setup, {TriggerSource{3}, 5, 0.04, true}),
         ":ABOR;:TRIG:SOUR IMM;:TRIG:COUN 5"},
    };
    // EXPECT rather than ASSERT, so one run reports every case that fails, not only the first.
    for (const auto& c : cases) EXPECT_EQ(c.built, c.expected);
}

// A default TriggerSetup gives the IMMediate source with a count of 1. Setting only the source to
// TIMer shows the remaining defaults in the text: a 0.1 s period, written as 0.100000000 s, and
// continuous off (INIT:CONT 0).
TEST(CommandText, DefaultsOfTheTriggerSetup) {
    // Without inputs the setup is IMMediate with one sample.
    EXPECT_EQ(TriggerSetupCommand({}), ":ABOR;:TRIG:SOUR IMM;:TRIG:COUN 1");
    TriggerSetup timer;
    timer.source = TriggerSource::TIMer;
    EXPECT_EQ(TriggerSetupCommand(timer), ":ABOR;:TRIG:SOUR TIM;:TRIG:COUN 1;:TRIG:TIM 0.100000000 s;:INIT:CONT 0");
}

// The timer period must be written with a decimal point whatever the process locale is. Under a
// comma locale, "0.04" printed through the C library would come out as "0,04".
TEST(CommandText, TimerPeriodKeepsItsPointInACommaLocale) {
    // Passing nullptr only queries the locale. The name is copied at once because a later
    // setlocale call may overwrite the text the pointer refers to.
    const char* previous = std::setlocale(LC_ALL, nullptr);
    const std::string saved = previous ? previous : "C";
    // The test is skipped rather than failed on systems without this locale.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "locale de_DE.UTF-8 is not installed";
    char probe[16];
    // The probe formats 2.5 through printf to show that formatting really follows the comma
    // locale, which must print "2,5".
    std::snprintf(probe, sizeof probe, "%.1f", 2.5);
    const std::string localeText = probe;
    // The command is built while the comma locale is active, before the locale is restored.
    const std::string built = TriggerSetupCommand({TriggerSource::TIMer, 25, 0.04, true});
    // The locale is restored before any assertion, because a failing ASSERT returns from the test
    // and would leave later tests running under the comma locale.
    std::setlocale(LC_ALL, saved.c_str());
    // ASSERT, not EXPECT: if the locale did not switch, the check below would prove nothing about
    // the point.
    ASSERT_EQ(localeText, "2,5") << "the locale did not switch to a comma";
    EXPECT_EQ(built, ":ABOR;:TRIG:SOUR TIM;:TRIG:COUN 25;:TRIG:TIM 0.040000000 s;:INIT:CONT 1");
}

// AverageCountFromAnswer accepts leading blanks or a tab and a plus sign, and stops at a trailing
// ';'. Text that is not a number, an empty answer and negative numbers give 0. Values above the
// 16-bit range are clamped, so "1000000" gives 65535.
TEST(AnswerReading, AveragingCount) {
    struct Case {
        const char* answer;
        uint16_t count;
    } cases[] = {
        {"10", 10}, {"  10", 10}, {"\t7", 7},         {"+12", 12}, {"10;", 10},
        {"ON", 0},  {"", 0},      {"1000000", 65535}, {"-5", 0},   {"65535", 65535},
    };
    for (const auto& c : cases) EXPECT_EQ(AverageCountFromAnswer(c.answer), c.count) << '"' << c.answer << '"';
}

// SenseAnswerFromText splits the answer at the ';'. The part before it is the range text, and auto
// is true only when the rest is exactly "ON". So "on" and "ON;" give false, an answer without ';'
// is all range with auto false, and ";ON" gives an empty range with auto true.
TEST(AnswerReading, SenseQuery) {
    struct Case {
        const char* answer;
        bool autoRange;
        const char* range;
    } cases[] = {
        {"0.1 T;ON", true, "0.1 T"},
        {"0.1 T;OFF", false, "0.1 T"},
        {"0.1 T;on", false, "0.1 T"},
        {"0.1 T;ON;", false, "0.1 T"},
        {"3 T", false, "3 T"},
        {"", false, ""},
        {";ON", true, ""},
    };
    for (const auto& c : cases) {
        // The same parse is used on the simulated instrument's sense answers in the routine tests.
        SenseAnswer a = SenseAnswerFromText(c.answer);
        EXPECT_EQ(a.autoRange, c.autoRange) << c.answer;
        EXPECT_EQ(a.rangeOut, c.range) << c.answer;
    }
}
