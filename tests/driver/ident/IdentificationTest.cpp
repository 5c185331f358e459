// Identification match, "Info" and firmware version, and the capability lists.
#include "driver/Identification.h"

#include <gtest/gtest.h>

namespace hm::driver {
namespace {

// The prefix must match case for case. Extra text after it is allowed, but a prefix one character
// short is not.
TEST(IsZorvixIdentification, MatchesThePrefixByteForByte) {
    EXPECT_TRUE(IsZorvixIdentification("Halvexa Instruments SA,Zorvix,0A5C0123,el1.0-fw4.2\n"));
    EXPECT_TRUE(IsZorvixIdentification("Halvexa Instruments SA,Zorvix"));
    EXPECT_FALSE(IsZorvixIdentification("HALVEXA INSTRUMENTS SA,ZORVIX,0A5C0123,el1.0-fw4.2\n"));
    EXPECT_FALSE(IsZorvixIdentification("Halvexa Instruments SA,Zorvi"));
    EXPECT_FALSE(IsZorvixIdentification(""));
}

// name becomes the test's suffix through the generator lambda. fwVersion 0 is expected whenever no
// firmware number can be read.
struct IdentificationCase {
    const char* name;
    std::string identification;
    std::string info;
    double fwVersion;
};

class ParseIdentificationTable : public ::testing::TestWithParam<IdentificationCase> {};

TEST_P(ParseIdentificationTable, GivesInfoAndFirmware) {
    const IdentificationInfo out = ParseIdentification(GetParam().identification);
    EXPECT_EQ(out.info, GetParam().info);
    EXPECT_DOUBLE_EQ(out.fwVersion, GetParam().fwVersion);
}

// Info has three parts joined by newlines: the maker before ",Zorvix", then "Zorvix," with the
// serial, then the version field. Only the first line of the answer counts. A line without the
// model field lands whole in the first part, so an empty answer gives just two newlines. Firmware
// is the number after "fw" in the version field, where a leading blank or one plus sign is
// accepted.
INSTANTIATE_TEST_SUITE_P(
    Answers, ParseIdentificationTable,
    ::testing::Values(
        IdentificationCase{"ThreeLines", "Halvexa Instruments SA,Zorvix,0A5C0123,el1.0-fw4.2\n",
                           "Halvexa Instruments SA\nZorvix,0A5C0123\nel1.0-fw4.2", 4.2},
        IdentificationCase{"SecondLineIgnored", "Halvexa Instruments SA,Zorvix,1,el2-fw3.0\nfw9.9,Zx,el",
                           "Halvexa Instruments SA\nZorvix,1\nel2-fw3.0", 3.0},
        IdentificationCase{"OlderFirmware", "Halvexa Instruments SA,Zorvix,1,el1.0-fw2.9\n",
                           "Halvexa Instruments SA\nZorvix,1\nel1.0-fw2.9", 2.9},
        IdentificationCase{"BlankAfterFw", "M,Zorvix,1,el1-fw 3.5", "M\nZorvix,1\nel1-fw 3.5", 3.5},
        IdentificationCase{"NoModelField", "Other Maker,Model,1,el1-fw4.2\n", "Other Maker,Model,1,el1-fw4.2\n\n", 0},
        IdentificationCase{"NoVersionField", "M,Zorvix,1\n", "M\nZorvix,1\n", 0},
        IdentificationCase{"NoFirmwareMarker", "M,Zorvix,1,el1.0\n", "M\nZorvix,1\nel1.0", 0},
        // Words are no firmware numbers: the firmware test must not pass on them.
        IdentificationCase{"FirmwareInf", "M,Zorvix,1,el1.0-fwinf\n", "M\nZorvix,1\nel1.0-fwinf", 0},
        IdentificationCase{"FirmwareInfinity", "M,Zorvix,1,el1-fwINFINITY", "M\nZorvix,1\nel1-fwINFINITY", 0},
        IdentificationCase{"FirmwareNan", "M,Zorvix,1,el1-fwnan", "M\nZorvix,1\nel1-fwnan", 0},
        IdentificationCase{"FirmwareTwoSigns", "M,Zorvix,1,el1-fw+-5", "M\nZorvix,1\nel1-fw+-5", 0},
        IdentificationCase{"FirmwarePlusSign", "M,Zorvix,1,el1-fw+3.5", "M\nZorvix,1\nel1-fw+3.5", 3.5},
        IdentificationCase{"Empty", "", "\n\n", 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct CapabilitiesCase {
    const char* name;
    std::string answer;
    Capabilities expected;
};

class ParseCapabilitiesTable : public ::testing::TestWithParam<CapabilitiesCase> {};

// Each list is compared on its own, so a failure names the list that differs.
TEST_P(ParseCapabilitiesTable, GivesTheLists) {
    const Capabilities out = ParseCapabilities(GetParam().answer);
    EXPECT_EQ(out.ranges, GetParam().expected.ranges);
    EXPECT_EQ(out.units, GetParam().expected.units);
    EXPECT_EQ(out.divisors, GetParam().expected.divisors);
}

// Answers read as ranges, then a semicolon, then alternating unit and divisor items, and the
// ranges gain "Auto" first. Runs of commas act as one and leading ones vanish, but a trailing
// comma leaves one empty item. A unit without a divisor gets 0, and with no semicolon there is one
// empty unit with divisor 0.
INSTANTIATE_TEST_SUITE_P(
    Answers, ParseCapabilitiesTable,
    ::testing::Values(
        CapabilitiesCase{
            "Normal", "0.1 T,0.5 T;T,1000000,MT,1000", {{"Auto", "0.1 T", "0.5 T"}, {"T", "MT"}, {1000000, 1000}}},
        CapabilitiesCase{"Instrument",
                         "0.1 T,0.3 T,1 T,3 T;T,1000000,MT,1000,UT,1,NT,0.001,GAUSs,100,KGAUss,100000,MGAUss,0.1,"
                         "MAHZp,23486.6",
                         {{"Auto", "0.1 T", "0.3 T", "1 T", "3 T"},
                          {"T", "MT", "UT", "NT", "GAUSs", "KGAUss", "MGAUss", "MAHZp"},
                          {1000000, 1000, 1, 0.001, 100, 100000, 0.1, 23486.6}}},
        CapabilitiesCase{"OddUnitItems", "1 T;T,1000000,MT", {{"Auto", "1 T"}, {"T", "MT"}, {1000000, 0}}},
        CapabilitiesCase{"NoSemicolon", "0.1 T,0.5 T", {{"Auto", "0.1 T", "0.5 T"}, {""}, {0}}},
        CapabilitiesCase{"LeadingSemicolon", ";T,1", {{"Auto", ""}, {"T"}, {1}}},
        CapabilitiesCase{"CommasCollapse", ",,1 T,,3 T,;T,,1e6,", {{"Auto", "1 T", "3 T", ""}, {"T", ""}, {1e6, 0}}},
        CapabilitiesCase{"DivisorNotANumber", "1 T;T,x1,MT, 2.5e3", {{"Auto", "1 T"}, {"T", "MT"}, {0, 2500}}},
        CapabilitiesCase{"DivisorWithPlusSign", "1 T;T,+1.5,MT,+2e3", {{"Auto", "1 T"}, {"T", "MT"}, {1.5, 2000}}},
        // Only digits make a divisor: these read as 0, never NaN or infinity.
        CapabilitiesCase{"DivisorWords",
                         "1 T;A,nan,B,inf,C,-infinity,D,+-5,E,NAN(1),F,.,G,e5",
                         {{"Auto", "1 T"}, {"A", "B", "C", "D", "E", "F", "G"}, {0, 0, 0, 0, 0, 0, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Initialize returns these lists when reading them fails. Each divisor belongs to the unit at the
// same index.
TEST(BuiltInCapabilities, AreTheFiveFallbackEntries) {
    const Capabilities caps = BuiltInCapabilities();
    EXPECT_EQ(caps.ranges, (std::vector<std::string>{"Auto", "0.1 T", "0.5 T", "3 T", "20 T"}));
    EXPECT_EQ(caps.units, (std::vector<std::string>{"T", "MT", "GAUSs", "KGAUss", "MAHZp"}));
    EXPECT_EQ(caps.divisors, (std::vector<double>{1000000, 1000, 100, 100000, 23486.6}));
}

}  // namespace
}  // namespace hm::driver
