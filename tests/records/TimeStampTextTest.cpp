#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <random>
#include <string>

#include "platform/system/TimeStamp.h"
#include "records/TimeStampText.h"

using namespace hm;
using records::TimeStampIn;
using records::TimeStampOut;
using sys::FromUnix;
using sys::TimeStamp;

namespace {

// Runs a test in another time zone and puts the old one back afterwards.
class ZoneScope {
  public:
    explicit ZoneScope(const char* zone) {
        if (const char* old = std::getenv("TZ")) old_ = old, hadOld_ = true;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~ZoneScope() {
        if (hadOld_) {
            ::setenv("TZ", old_.c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }

  private:
    std::string old_;
    bool hadOld_ = false;
};

TimeStamp Unix(int64_t seconds, double fraction = 0.0) { return sys::AddSeconds(FromUnix(seconds), fraction); }

double NanosecondsBetween(const TimeStamp& a, const TimeStamp& b) { return std::fabs(sys::DiffSeconds(a, b)) * 1e9; }

}  // namespace

TEST(TimeStampText, TextsInUtc) {
    ZoneScope utc("UTC");
    struct Case {
        TimeStamp t;
        const char* text;
    } cases[] = {
        {Unix(0), "1970.01.01 00:00:00.000000000"},
        {Unix(1715932987, 0.5), "2024.05.17 08:03:07.500000000"},   // seconds below 10 keep their zero
        {Unix(1715904000, 0.25), "2024.05.17 00:00:00.250000000"},  // midnight is hour 00
        {Unix(-2, 0.75), "1969.12.31 23:59:58.750000000"},          // before 1970
        {TimeStamp{}, "1904.01.01 00:00:00.000000000"},
        // A fraction that rounds up at the ninth decimal carries into the seconds only.
        {TimeStamp{FromUnix(1715932979).seconds, 0xFFFFFFFFFFFFFFF0u}, "2024.05.17 08:02:60.000000000"},
    };
    for (const auto& c : cases) {
        const auto out = TimeStampOut(c.t);
        EXPECT_FALSE(out.error.status);
        EXPECT_EQ(out.text, c.text);
        EXPECT_EQ(out.text.size(), 29u);
        // Each text reads back as its instant, the carried 60 seconds included.
        const auto in = TimeStampIn(out.text);
        EXPECT_FALSE(in.error.status) << c.text;
        EXPECT_LE(NanosecondsBetween(in.timeStamp, c.t), 1.0) << c.text;
    }
}

TEST(TimeStampText, ReadingIsLenientAndBadTextsGiveDefinedResults) {
    ZoneScope utc("UTC");
    const TimeStamp full = TimeStampIn("2024.05.07 08:03:07.500000000").timeStamp;
    EXPECT_EQ(full, Unix(1715068987, 0.5));
    EXPECT_EQ(TimeStampIn("2024.5.7 8:3:7.5").timeStamp, full);
    EXPECT_EQ(TimeStampIn("2024.5.7  8:3:7.5 and more").timeStamp, full);
    EXPECT_FALSE(TimeStampIn("2024.5.7 8:3:7.5\tSN123").error.status);

    struct Bad {
        const char* text;
        TimeStamp expected;
    } bad[] = {
        {"", TimeStamp{}},
        {"Timestamp", TimeStamp{}},
        {"2024.13.01 00:00:00", TimeStamp{}},  // no 13th month
        {"2023.02.29 00:00:00", TimeStamp{}},
        {"2024.05.07 24:00:00", TimeStamp{}},
        {"2024.05.07 08:03:nan", Unix(1715068980)},  // the seconds not read count as 0
        {"2024.05.07", Unix(1715040000)},            // midnight of that day
        {"99999999999.1.1 0:0:0", TimeStamp{}},
    };
    for (const Bad& b : bad) {
        const auto in = TimeStampIn(b.text);
        EXPECT_TRUE(in.error.status) << b.text;
        EXPECT_EQ(in.timeStamp, b.expected) << b.text;
    }
}

TEST(TimeStampText, RoundTripWithinANanosecond) {
    ZoneScope utc("UTC");
    std::mt19937_64 random(11);
    std::uniform_int_distribution<int64_t> seconds(-2000000000, 4000000000);
    for (int i = 0; i < 5000; ++i) {
        const TimeStamp t{FromUnix(seconds(random)).seconds, random()};
        const auto in = TimeStampIn(TimeStampOut(t).text);
        ASSERT_FALSE(in.error.status);
        EXPECT_LE(NanosecondsBetween(in.timeStamp, t), 1.0) << TimeStampOut(t).text;
    }
}

TEST(TimeStampText, LocalTimeWithDaylightSaving) {
    ZoneScope berlin("Europe/Berlin");
    // Summer: two hours ahead of UTC; winter: one.
    EXPECT_EQ(TimeStampOut(Unix(1720000000)).text, "2024.07.03 11:46:40.000000000");
    EXPECT_EQ(TimeStampOut(Unix(1705000000)).text, "2024.01.11 20:06:40.000000000");

    // The clocks go back at 03:00 CEST on 2024-10-27: 02:30 happens at 00:30 and
    // at 01:30 UTC. The text is read as the first of the two.
    const TimeStamp first = Unix(1729989000);   // 00:30 UTC
    const TimeStamp second = Unix(1729992600);  // 01:30 UTC
    EXPECT_EQ(TimeStampOut(first).text, "2024.10.27 02:30:00.000000000");
    EXPECT_EQ(TimeStampOut(second).text, "2024.10.27 02:30:00.000000000");
    EXPECT_EQ(TimeStampIn("2024.10.27 02:30:00.000000000").timeStamp, first);
    // The hour skipped on 2024-03-31 (02:00 to 03:00) is read with winter time.
    EXPECT_EQ(TimeStampIn("2024.03.31 02:30:00").timeStamp, Unix(1711848600));

    // Outside the repeated hour every instant comes back within a nanosecond.
    std::mt19937_64 random(5);
    std::uniform_int_distribution<int64_t> seconds(1700000000, 1760000000);
    for (int i = 0; i < 3000; ++i) {
        const TimeStamp t{FromUnix(seconds(random)).seconds, random()};
        const std::string text = TimeStampOut(t).text;
        if (text.compare(0, 14, "2024.10.27 02:") == 0 || text.compare(0, 14, "2025.10.26 02:") == 0) continue;
        EXPECT_LE(NanosecondsBetween(TimeStampIn(text).timeStamp, t), 1.0) << text;
    }
}
