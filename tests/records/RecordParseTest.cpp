#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/system/TimeStamp.h"
#include "records/RecordParse.h"

using hm::records::RecordParse;

namespace {

const std::vector<std::string> kUnits = {"T", "MT", "GAUSs", "ADC"};
const std::vector<double> kDivisors = {1000000, 1000, 100, 1};
const std::string kLine =
    "3\t48.200000\t1.500000\t-2.250000\t48.150000\tMT\t25\t2024.05.17 08:03:07.500000000\tZX-0042\tnear the magnet";

std::string WithUnit(const std::string& unit) {
    std::string line = kLine;
    return line.replace(line.find("\tMT\t") + 1, 2, unit);
}

}  // namespace

TEST(RecordParse, ValuesInMicroteslaAndTheOtherFields) {
    const auto r = RecordParse(kLine, kUnits, kDivisors, "ZX-0042", "MT");
    EXPECT_EQ(r.blockNo, 3u);
    EXPECT_DOUBLE_EQ(r.b, 48200.0);
    EXPECT_DOUBLE_EQ(r.bx, 1500.0);
    EXPECT_DOUBLE_EQ(r.by, -2250.0);
    EXPECT_DOUBLE_EQ(r.bz, 48150.0);
    EXPECT_EQ(r.comment, "near the magnet");
    EXPECT_EQ(r.timestamp, hm::sys::AddSeconds(hm::sys::FromUnix(1715932987), 0.5));  // tests run in UTC
    EXPECT_FALSE(r.unitsQuestionable);
}

TEST(RecordParse, QuestionableData) {
    struct Case {
        const char* what;
        std::string line;
        const char* serial;
        const char* selected;
        bool questionable;
        double bx;  // microtesla
    } cases[] = {
        {"fits", kLine, "ZX-0042", "MT", false, 1500},
        {"another instrument", kLine, "ZX-0007", "MT", true, 1500},
        {"no instrument selected", kLine, "", "MT", true, 1500},
        {"ADC shown, unit recorded", kLine, "ZX-0042", "ADC", true, 1500},
        {"ADC recorded, unit shown", WithUnit("ADC"), "ZX-0042", "MT", true, 1.5},
        {"ADC on both sides", WithUnit("ADC"), "ZX-0042", "ADC", false, 1.5},
        {"unit not in the list", WithUnit("uT"), "ZX-0042", "MT", true, 0},
        {"unit differs in case", WithUnit("mt"), "ZX-0042", "MT", true, 0},
        {"empty unit", WithUnit(""), "ZX-0042", "MT", false, 0},
        {"the header line", "Block\tB\tBx\tBy\tBz\tUnits\tTemperature\tTimestamp\tSerial No.\tComment", "ZX-0042", "MT",
         true, 0},
        {"an empty line", "", "", "", false, 0},
    };
    for (const Case& c : cases) {
        const auto r = RecordParse(c.line, kUnits, kDivisors, c.serial, c.selected);
        EXPECT_EQ(r.unitsQuestionable, c.questionable) << c.what;
        EXPECT_DOUBLE_EQ(r.bx, c.bx) << c.what;
    }
}

TEST(RecordParse, OddLinesGiveDefinedValues) {
    // A comment with TABs comes back whole.
    EXPECT_EQ(RecordParse(kLine + "\tand\tmore", kUnits, kDivisors, "", "").comment, "near the magnet\tand\tmore");

    // Missing fields are empty; numbers that are not numbers are 0; the time stamp
    // that does not read is the zero time stamp.
    const auto few = RecordParse("7\tabc\t2.5E+1\t-1.5E-3", kUnits, kDivisors, "", "");
    EXPECT_EQ(few.blockNo, 7u);
    EXPECT_EQ(few.bx, 0.0);  // no unit: no divisor
    EXPECT_EQ(few.timestamp, hm::sys::TimeStamp{});
    EXPECT_EQ(few.comment, "");
    const auto numbers = RecordParse("7\tabc\t2.5E+1\t-1.5E-3\t\tT", kUnits, kDivisors, "", "");
    EXPECT_EQ(numbers.b, 0.0);
    EXPECT_DOUBLE_EQ(numbers.bx, 25e6);
    EXPECT_DOUBLE_EQ(numbers.by, -1.5e3);
    EXPECT_EQ(numbers.bz, 0.0);

    // What Record writes for values that are not finite reads back as such.
    const auto special = RecordParse("1\tNaN\tInf\t-Inf\t0.000000\tADC", kUnits, kDivisors, "", "ADC");
    EXPECT_TRUE(std::isnan(special.b));
    EXPECT_EQ(special.bx, HUGE_VAL);
    EXPECT_EQ(special.by, -HUGE_VAL);

    // A block number beyond 32 bits stays at the largest one.
    EXPECT_EQ(RecordParse("4294967296\t1", kUnits, kDivisors, "", "").blockNo, 4294967295u);
    EXPECT_EQ(RecordParse("-5\t1", kUnits, kDivisors, "", "").blockNo, 0u);
    // Divisors shorter than the unit list: no divisor for the last units.
    const std::vector<double> shortDivisors = {1000000, 1000};
    EXPECT_EQ(RecordParse(WithUnit("ADC"), kUnits, shortDivisors, "ZX-0042", "ADC").bx, 0.0);
}
