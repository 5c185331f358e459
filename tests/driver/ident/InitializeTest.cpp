// Initialize against the simulated instrument: identification, capability
// lists (read, or built in when the query fails) and the reset.
#include "driver/Initialize.h"

#include <gtest/gtest.h>

#include "DriverStand.h"
#include "driver/Identification.h"
#include "driver/Reset.h"
#include "platform/sim/ErrorQueue.h"

namespace hm::driver {
namespace {

using testing::DriverStand;

// The lists a default simulated instrument yields, with "Auto" heading the ranges.
const std::vector<std::string> kSimRanges{"Auto", "0.1 T", "0.3 T", "1 T", "3 T"};
const std::vector<std::string> kSimUnits{"T", "MT", "UT", "NT", "GAUSs", "KGAUss", "MGAUss", "MAHZp"};

// Three exchanges in this order: identification, one combined query for both lists and the status
// byte, then the reset with the status byte. dupVisaResource hands back the name passed in.
TEST(Initialize, IdentifiesReadsTheListsAndResets) {
    DriverStand stand;
    const InitializeResult r = Initialize(stand.io, {}, stand.resource());
    EXPECT_EQ(r.errorOut, sys::ErrorRecord{});
    EXPECT_TRUE(r.zorvix);
    EXPECT_EQ(r.zorvixDescription, "Halvexa Instruments SA,Zorvix,0A5C0123,el1.0-fw4.2\n");
    EXPECT_EQ(r.ranges, kSimRanges);
    EXPECT_EQ(r.units, kSimUnits);
    EXPECT_EQ(r.divisors, (std::vector<double>{1000000, 1000, 1, 0.001, 100, 100000, 0.1, 23486.6}));
    EXPECT_EQ(r.dupVisaResource, stand.resource());
    EXPECT_EQ(stand.sim.messages(), (std::vector<std::string>{"*IDN?", ":SENS:ALL?;:UNIT:ALL?;*STB?",
                                                              std::string(kResetCommand) + ";*STB?"}));
}

// The refused query puts an instrument error in place. Initialize still reports no error and
// returns the built-in lists.
TEST(Initialize, InstrumentErrorOnTheCapabilitiesGivesTheBuiltInListsAndNoError) {
    DriverStand stand;
    stand.instrument().refuseCommand(":SENS:ALL?", sim::errors::kUndefinedHeader, "Undefined header");
    const InitializeResult r = Initialize(stand.io, {}, stand.resource());
    EXPECT_EQ(r.errorOut, sys::ErrorRecord{});
    EXPECT_TRUE(r.zorvix);
    const Capabilities builtIn = BuiltInCapabilities();
    EXPECT_EQ(r.ranges, builtIn.ranges);
    EXPECT_EQ(r.units, builtIn.units);
    EXPECT_EQ(r.divisors, builtIn.divisors);
    EXPECT_EQ(stand.sent("*RST"), 1u);  // the reset still follows
}

// The case-sensitive identification check fails, so zorvix is false and the reset is skipped. The
// answer is still returned as the description.
TEST(Initialize, MakerInOtherCaseIsNoZorvixAndIsNotReset) {
    DriverStand stand;
    stand.instrument().replaceNextAnswer("HALVEXA INSTRUMENTS SA,ZORVIX,0A5C0123,el1.0-fw4.2\n");
    const InitializeResult r = Initialize(stand.io, {}, stand.resource());
    EXPECT_EQ(r.errorOut, sys::ErrorRecord{});
    EXPECT_FALSE(r.zorvix);
    EXPECT_EQ(r.zorvixDescription, "HALVEXA INSTRUMENTS SA,ZORVIX,0A5C0123,el1.0-fw4.2\n");
    EXPECT_EQ(r.ranges, kSimRanges);  // the lists are read all the same
    EXPECT_EQ(stand.sent("*RST"), 0u);
}

// Skipping identification leaves zorvix true, the description and lists empty, and sends only the
// reset.
TEST(Initialize, WithoutIdQueryOnlyResets) {
    DriverStand stand;
    const InitializeResult r = Initialize(stand.io, {}, stand.resource(), /*reset=*/true, /*idQuery=*/false);
    EXPECT_EQ(r.errorOut, sys::ErrorRecord{});
    EXPECT_TRUE(r.zorvix);
    EXPECT_EQ(r.zorvixDescription, "");
    EXPECT_TRUE(r.ranges.empty() && r.units.empty() && r.divisors.empty());
    EXPECT_EQ(stand.sim.messages(), (std::vector<std::string>{std::string(kResetCommand) + ";*STB?"}));
}

TEST(Initialize, WithoutResetSendsNoReset) {
    DriverStand stand;
    const InitializeResult r = Initialize(stand.io, {}, stand.resource(), /*reset=*/false);
    EXPECT_TRUE(r.zorvix);
    EXPECT_EQ(stand.sent("*RST"), 0u);
}

// An incoming error passes through unchanged, nothing is sent, and zorvix stays false.
TEST(Initialize, IncomingErrorSendsNothing) {
    DriverStand stand;
    const InitializeResult r = Initialize(stand.io, testing::SomeError(), stand.resource());
    EXPECT_EQ(r.errorOut, testing::SomeError());
    EXPECT_FALSE(r.zorvix);
    EXPECT_TRUE(r.ranges.empty() && r.units.empty() && r.divisors.empty());
    EXPECT_EQ(r.dupVisaResource, stand.resource());
    EXPECT_TRUE(stand.sim.messages().empty());
}

// Unplugging the default instrument's serial makes the identification exchange fail. Its error is
// reported, and the built-in lists still fill the result.
TEST(Initialize, FailedIdentificationGivesItsErrorAndTheBuiltInLists) {
    DriverStand stand;
    stand.sim.unplug("0A5C0123");
    const InitializeResult r = Initialize(stand.io, {}, stand.resource());
    EXPECT_TRUE(r.errorOut.status);
    EXPECT_FALSE(r.zorvix);
    EXPECT_EQ(r.ranges, BuiltInCapabilities().ranges);
    EXPECT_EQ(r.units, BuiltInCapabilities().units);
}

}  // namespace
}  // namespace hm::driver
