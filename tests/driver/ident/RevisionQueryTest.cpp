// RevisionQuery against the simulated instrument: identification texts,
// firmware number, calibration date and its age in local time (TZ=UTC here).
#include "driver/RevisionQuery.h"

#include <gtest/gtest.h>

#include "DriverStand.h"
#include "driver/CalFile.h"

namespace hm::driver {
namespace {

using testing::DriverStand;

// A default instrument with only the firmware and the stored calibration date changed.
sim::InstrumentConfig Instrument(const std::string& firmware, const std::string& calibrationDate) {
    sim::InstrumentConfig c;
    c.firmware = firmware;
    c.calibrationDate = calibrationDate;
    return c;
}

// With an empty description, RevisionQuery asks *IDN? itself and then reads cal.dat. calDate is
// the date part only.
TEST(RevisionQuery, AsksTheIdentificationAndReadsTheCalibrationDate) {
    DriverStand stand({Instrument("4.2", "2025-11-03 14:25:00")});
    const RevisionQueryResult r = RevisionQuery(stand.io, {}, "", stand.resource());
    EXPECT_EQ(r.errorOut, sys::ErrorRecord{});
    EXPECT_DOUBLE_EQ(r.fwVersion, 4.2);
    EXPECT_EQ(r.info, "Halvexa Instruments SA\nZorvix,0A5C0123\nel1.0-fw4.2");
    EXPECT_EQ(r.calDate, "2025-11-03");
    EXPECT_EQ(r.instrumentDriverRevision, InstrumentDriverRevision());
    EXPECT_EQ(r.dupVisaResource, stand.resource());
    EXPECT_EQ(stand.sim.messages(), (std::vector<std::string>{"*IDN?", ":MMEM:DATA? \"cal.dat\";*STB?"}));
}

// A non-empty description replaces *IDN?. Firmware 2.9 comes from it rather than from the
// instrument's 4.2, and the file is still read.
TEST(RevisionQuery, GivenDescriptionIsNotAskedAgain) {
    DriverStand stand({Instrument("4.2", "2025-11-03 14:25:00")});
    const RevisionQueryResult r =
        RevisionQuery(stand.io, {}, "Halvexa Instruments SA,Zorvix,0A5C0123,el1.0-fw2.9\n", stand.resource());
    EXPECT_DOUBLE_EQ(r.fwVersion, 2.9);
    EXPECT_EQ(r.info, "Halvexa Instruments SA\nZorvix,0A5C0123\nel1.0-fw2.9");
    EXPECT_EQ(stand.sent("*IDN?"), 0u);
    EXPECT_EQ(stand.sent(":MMEM:DATA?"), 1u);
}

TEST(RevisionQuery, FirmwareComesFromTheInstrument) {
    DriverStand stand({Instrument("3.0", "2025-11-03 14:25:00")});
    EXPECT_DOUBLE_EQ(RevisionQuery(stand.io, {}, "", stand.resource()).fwVersion, 3.0);
}

// The calibration falls on a leap day at its last second. Now is set on the stand's virtual clock,
// the clock RevisionQuery uses for the age.
class CalibrationAgeAtTheLimit : public ::testing::Test {
  protected:
    DriverStand stand{{Instrument("4.2", "2024-02-29 23:59:59")}};
    bool olderAfter(double seconds) {
        sys::TimeStamp calibration;
        EXPECT_TRUE(sys::FromLocalDateTime({2024, 2, 29, 23, 59, 59, 0.0}, calibration));
        stand.clock.setNow(sys::AddSeconds(calibration, seconds));
        // Passing a description skips *IDN?, so the file read is the only exchange.
        const RevisionQueryResult r = RevisionQuery(stand.io, {}, "x,Zorvix,1,el1-fw4.2", stand.resource());
        EXPECT_EQ(r.errorOut, sys::ErrorRecord{});
        return r.calOver18Months;
    }
};

// 47336400 s is 547.875 days (1.5 × 365.25), so the limit itself still counts as not older.
TEST_F(CalibrationAgeAtTheLimit, ExactlyEighteenMonthsIsNotOlder) { EXPECT_FALSE(olderAfter(47336400)); }
TEST_F(CalibrationAgeAtTheLimit, OneSecondMoreIsOlder) { EXPECT_TRUE(olderAfter(47336401)); }

// A date that cannot be read is information for the user, not a failure: it is
// shown as it stands and counts as older than 18 months, so "Cal date" turns red.
TEST(RevisionQuery, DateThatCannotBeReadIsNoErrorAndCountsAsTooOld) {
    // shown is the first ten stored characters as they stand, with blanks and impossible values
    // kept.
    struct Case {
        std::string stored, shown;
    } cases[] = {
        {"2025-02-30 14:25:00", "2025-02-30"},
        {"0000-00-00 00:00:00", "0000-00-00"},
        {"                   ", "          "},
        {"2025-13-01 00:00:00", "2025-13-01"},
    };
    for (const Case& c : cases) {
        DriverStand stand({Instrument("4.2", c.stored)});
        stand.clock.setNow(sys::FromUnix(1760000000));  // 2025-10-09, so a real 2025 date would be recent
        const RevisionQueryResult r = RevisionQuery(stand.io, {}, "", stand.resource());
        EXPECT_EQ(r.errorOut, sys::ErrorRecord{}) << c.stored;
        EXPECT_EQ(r.calDate, c.shown) << c.stored;
        EXPECT_TRUE(r.calOver18Months) << c.stored;
        EXPECT_DOUBLE_EQ(r.fwVersion, 4.2);
    }
}

// A definite-length block of 4 bytes, far short of the date at offset 74. This gives no error and
// an empty date, and the date counts as too old.
TEST(RevisionQuery, AnswerTooShortForTheDateIsNoError) {
    DriverStand stand;
    stand.instrument().replaceNextAnswer("#40004abcd;0\n");
    const RevisionQueryResult r = RevisionQuery(stand.io, {}, "x,Zorvix,1,el1-fw4.2", stand.resource());
    EXPECT_EQ(r.errorOut, sys::ErrorRecord{});
    EXPECT_EQ(r.calDate, "");
    EXPECT_TRUE(r.calOver18Months);
}

// The failure comes from the VISA exchange itself. Info is what an empty answer parses to (two
// newlines), and cal.dat is never asked for.
TEST(RevisionQuery, FailedIdentificationSkipsTheFile) {
    DriverStand stand;
    stand.sim.unplug("0A5C0123");
    const RevisionQueryResult r = RevisionQuery(stand.io, {}, "", stand.resource());
    EXPECT_TRUE(r.errorOut.status);
    EXPECT_EQ(r.errorOut.source.rfind("Visa", 0), 0u) << r.errorOut.source;  // the exchange's own failure
    EXPECT_EQ(r.info, "\n\n");
    EXPECT_EQ(r.fwVersion, 0.0);
    EXPECT_EQ(r.calDate, "");
    EXPECT_EQ(stand.sent(":MMEM"), 0u);
}

// On an incoming error even the driver revision text stays empty.
TEST(RevisionQuery, IncomingErrorSendsNothingAndGivesDefaults) {
    DriverStand stand;
    const RevisionQueryResult r = RevisionQuery(stand.io, testing::SomeError(), "", stand.resource());
    EXPECT_EQ(r.errorOut, testing::SomeError());
    EXPECT_EQ(r.instrumentDriverRevision, "");
    EXPECT_EQ(r.info, "");
    EXPECT_EQ(r.dupVisaResource, stand.resource());
    EXPECT_TRUE(stand.sim.messages().empty());
}

}  // namespace
}  // namespace hm::driver
