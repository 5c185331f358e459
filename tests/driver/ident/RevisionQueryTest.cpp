// RevisionQuery against the simulated instrument: identification texts,
// firmware number, calibration date and its age in local time (TZ=UTC here).
#include "driver/RevisionQuery.h"

#include <gtest/gtest.h>

#include "DriverStand.h"
#include "driver/CalFile.h"

namespace hm::driver {
namespace {

using testing::DriverStand;

sim::InstrumentConfig Instrument(const std::string& firmware, const std::string& calibrationDate) {
    sim::InstrumentConfig c;
    c.firmware = firmware;
    c.calibrationDate = calibrationDate;
    return c;
}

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

class CalibrationAgeAtTheLimit : public ::testing::Test {
  protected:
    DriverStand stand{{Instrument("4.2", "2024-02-29 23:59:59")}};
    bool olderAfter(double seconds) {
        sys::TimeStamp calibration;
        EXPECT_TRUE(sys::FromLocalDateTime({2024, 2, 29, 23, 59, 59, 0.0}, calibration));
        stand.clock.setNow(sys::AddSeconds(calibration, seconds));
        const RevisionQueryResult r = RevisionQuery(stand.io, {}, "x,Zorvix,1,el1-fw4.2", stand.resource());
        EXPECT_EQ(r.errorOut, sys::ErrorRecord{});
        return r.calOver18Months;
    }
};

TEST_F(CalibrationAgeAtTheLimit, ExactlyEighteenMonthsIsNotOlder) { EXPECT_FALSE(olderAfter(47336400)); }
TEST_F(CalibrationAgeAtTheLimit, OneSecondMoreIsOlder) { EXPECT_TRUE(olderAfter(47336401)); }

TEST(RevisionQuery, DateThatDoesNotExistIsAnError) {
    DriverStand stand({Instrument("4.2", "2025-02-30 10:00:00")});
    stand.clock.setNow(sys::FromUnix(1900000000));
    const RevisionQueryResult r = RevisionQuery(stand.io, {}, "", stand.resource());
    EXPECT_TRUE(r.errorOut.status);
    EXPECT_EQ(r.errorOut.code, kErrorCalDateInvalid);
    EXPECT_EQ(r.calDate, "2025-02-30");
    EXPECT_FALSE(r.calOver18Months);
    EXPECT_DOUBLE_EQ(r.fwVersion, 4.2);  // the identification is still given
}

TEST(RevisionQuery, AnswerTooShortForTheDateIsAnError) {
    DriverStand stand;
    stand.instrument().replaceNextAnswer("#40004abcd;0\n");
    const RevisionQueryResult r = RevisionQuery(stand.io, {}, "x,Zorvix,1,el1-fw4.2", stand.resource());
    EXPECT_EQ(r.errorOut.code, kErrorCalDateInvalid);
    EXPECT_EQ(r.calDate, "");
    EXPECT_FALSE(r.calOver18Months);
}

TEST(RevisionQuery, FailedIdentificationSkipsTheFile) {
    DriverStand stand;
    stand.sim.unplug("0A5C0123");
    const RevisionQueryResult r = RevisionQuery(stand.io, {}, "", stand.resource());
    EXPECT_TRUE(r.errorOut.status);
    EXPECT_NE(r.errorOut.code, kErrorCalDateInvalid);
    EXPECT_EQ(r.info, "\n\n");
    EXPECT_EQ(r.fwVersion, 0.0);
    EXPECT_EQ(r.calDate, "");
    EXPECT_EQ(stand.sent(":MMEM"), 0u);
}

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
