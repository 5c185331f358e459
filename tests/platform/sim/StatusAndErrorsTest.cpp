// The error queue and the status byte.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "SimStand.h"

namespace hm::test {
namespace {

TEST(StatusByte, ErrorQueueBitFollowsTheQueue) {
    SimStand s;
    EXPECT_EQ(s.statusByte(), 0);
    // One message queues three errors in order: an unknown header, a missing parameter and a value
    // out of range.
    s.send(":NOPE;:AVER:COUN;:AVER:COUN 5000");
    EXPECT_EQ(s.statusByte(), 0x04);
    EXPECT_EQ(s.ask(":SYST:ERR?"), "-113,\"Undefined header\"\n");
    // Each ":SYST:ERR?" takes the oldest entry; bit 0x04 stays set while any entry remains and
    // clears once the last is read.
    EXPECT_EQ(s.ask(":SYST:ERR?;*STB?"), "-109,\"Missing parameter\";4\n");
    EXPECT_EQ(s.ask(":SYST:ERR?;*STB?"), "-224,\"Illegal parameter value\";0\n");
    EXPECT_EQ(s.ask(":SYST:ERR?"), "0,\"No error\"\n");
    EXPECT_EQ(s.statusByte(), 0);
}

TEST(StatusByte, StbQueryAnswersAfterTheUnitsBeforeItEvenWhenOneFailed) {
    SimStand s;
    // Units run left to right, so the failed ":NOPE" has set the bit before "*STB?" answers; the
    // failed unit adds no item to the reply.
    EXPECT_EQ(s.ask(":AVER:COUN?;:NOPE;*STB?"), "1;4\n");
    s.send("*CLS");
    EXPECT_EQ(s.ask("*STB?"), "0\n");
}

TEST(StatusByte, MessageAvailableExactlyWhileReplyBytesRemain) {
    SimStand s;
    uint32_t written = 0;
    ASSERT_EQ(s.sim.write(s.session, "*IDN?", written), visa::kSuccess);
    // Bit 0x10 is set while any reply bytes are unread.
    EXPECT_EQ(s.statusByte(), 0x10);
    std::string part;
    // Reading 10 of the bytes reports max count, and the bit stays set.
    EXPECT_EQ(s.sim.read(s.session, 10, part), visa::kSuccessMaxCount);
    EXPECT_EQ(part, "Halvexa In");
    EXPECT_EQ(s.statusByte(), 0x10);
    EXPECT_EQ(s.sim.read(s.session, 1000, part), visa::kSuccess);
    // The second read appends to part, which ends up holding the whole reply; the bit clears once
    // nothing is left.
    EXPECT_EQ(part, "Halvexa Instruments SA,Zorvix,0A5C0123,el1.0-fw4.2\n");
    EXPECT_EQ(s.statusByte(), 0);
}

TEST(StatusByte, NewMessageBeforeTheReplyWasReadInterruptsIt) {
    SimStand s;
    s.send("*IDN?");
    // The new message is answered, and the unread "*IDN?" reply leaves -410 in the queue.
    EXPECT_EQ(s.ask(":AVER:COUN?"), "1\n");
    EXPECT_EQ(s.drainErrors(), std::vector<int32_t>{-410});
}

TEST(ErrorQueue, OverflowReplacesTheLastEntry) {
    SimStand s;
    std::string message;
    for (int i = 0; i < 40; ++i) message += ":NOPE;";
    s.send(message);
    const auto codes = s.drainErrors();
    // Forty errors into a 32-entry queue keep the first 31 and put -350 in the last place.
    ASSERT_EQ(codes.size(), 32u);
    EXPECT_EQ(codes.front(), -113);
    EXPECT_EQ(codes.back(), -350);
    EXPECT_EQ(codes.at(30), -113);
}

TEST(ErrorQueue, ClearStatusEmptiesItAndDeviceClearDoesNot) {
    SimStand s;
    s.send(":NOPE");
    // A device clear leaves the error queue alone; only "*CLS" empties it.
    ASSERT_EQ(s.sim.clear(s.session), visa::kSuccess);
    EXPECT_EQ(s.statusByte(), 0x04);
    s.send("*CLS");
    EXPECT_EQ(s.statusByte(), 0);
}

TEST(ErrorQueue, RefusedCommandIsNotRun) {
    SimStand s;
    // The refusal is given in mixed-case long form, yet it catches the lowercase short form sent,
    // with -224 and no effect.
    s.device().refuseCommand(":AVERage:COUNt");
    s.send(":aver:coun 5");
    EXPECT_EQ(s.device().trigger().averages, 1);
    EXPECT_EQ(s.drainErrors(), std::vector<int32_t>{-224});
    s.device().acceptAllCommands();
    s.send(":AVER:COUN 5");
    EXPECT_EQ(s.device().trigger().averages, 5);
}

TEST(Commands, SettingsReadBackInShortAndLongForms) {
    SimStand s;
    // Long and short forms are mixed, and a time with trailing zeros and a unit reads back as
    // "0.04".
    s.send(
        ":AVERage:COUNt 10;:TRIGger:SOURce TIMer;:TRIG:COUN 25;:TRIG:TIM 0.040000000 s;:INIT:CONT 1;"
        ":FORMat:DATA PACKed,1;:CAL:STAT OFF;:SENS:AUTO OFF;:SENS 1 T");
    EXPECT_EQ(s.ask(":TRIG:SOUR?;:TRIG:COUN?;:TRIG:TIM?;:INIT:CONT?"), "TIM;25;0.04;1\n");
    EXPECT_EQ(s.ask(":AVER:COUN?;:FORM?;:CAL:STAT?;:SENS?;:SENS:AUTO?"), "10;PACK,1;OFF;1 T;OFF\n");
    EXPECT_TRUE(s.drainErrors().empty());
    // "*RST" brings every setting read here back to its default.
    s.send("*RST");
    EXPECT_EQ(s.ask(":TRIG:SOUR?;:TRIG:COUN?;:TRIG:TIM?;:INIT:CONT?"), "IMM;1;0.01;0\n");
    EXPECT_EQ(s.ask(":AVER:COUN?;:FORM?;:CAL:STAT?;:SENS:AUTO?"), "1;ASC;ON;ON\n");
}

TEST(Commands, IdentificationAndCapabilities) {
    sim::InstrumentConfig old;
    old.firmware = "2.9";
    old.serial = "00AB12";
    SimStand s({old});
    EXPECT_EQ(s.ask("*IDN?"), "Halvexa Instruments SA,Zorvix,00AB12,el1.0-fw2.9\n");
    // The ranges, then the units as name/divisor pairs, then the status byte.
    EXPECT_EQ(s.ask(":SENS:ALL?;:UNIT:ALL?;*STB?"),
              "0.1 T,0.3 T,1 T,3 T;T,1000000,MT,1000,UT,1,NT,0.001,GAUSs,100,KGAUss,100000,MGAUss,0.1,"
              "MAHZp,23486.6;0\n");
}

TEST(Commands, EachUnitsDivisorIsMicroteslaPerUnit) {
    // The display divides microtesla by the divisor. "MAHZp" is the proton
    // resonance frequency in MHz: 42.577478 MHz per tesla, so 23486.6 uT per MHz.
    const std::pair<std::string, double> physical[] = {
        {"T", 1e6},     {"MT", 1e3},     {"UT", 1.0},     {"NT", 1e-3},
        {"GAUSs", 100}, {"KGAUss", 1e5}, {"MGAUss", 0.1}, {"MAHZp", 1e6 / 42.577478},
    };
    SimStand s;
    std::string answer = s.ask(":UNIT:ALL?");
    ASSERT_FALSE(answer.empty());
    answer.pop_back();  // the line feed
    std::vector<std::string> items;
    // Splits on commas by hand; the last piece is taken when find returns npos.
    for (size_t start = 0, comma = 0; comma != std::string::npos; start = comma + 1) {
        comma = answer.find(',', start);
        items.push_back(answer.substr(start, comma == std::string::npos ? comma : comma - start));
    }
    ASSERT_EQ(items.size(), 2 * std::size(physical));
    for (size_t i = 0; i < std::size(physical); ++i) {
        EXPECT_EQ(items[2 * i], physical[i].first);
        const std::optional<double> divisor = sys::ParseDouble(items[2 * i + 1]);
        ASSERT_TRUE(divisor) << items[2 * i + 1];
        // Compared as a ratio within 1e-5, so rounding in the printed divisor such as 23486.6
        // passes.
        EXPECT_NEAR(*divisor / physical[i].second, 1.0, 1e-5) << physical[i].first;
    }
}

TEST(Commands, RangeMustBeOneOfTheRangeTexts) {
    SimStand s;
    // "0.5 T" is not one of the listed ranges (-224); ":SENS " with nothing after it is missing
    // its parameter (-109).
    s.send(":SENS:AUTO OFF;:SENS 0.5 T;:SENS ");
    EXPECT_EQ(s.drainErrors(), (std::vector<int32_t>{-224, -109}));
}

}  // namespace
}  // namespace hm::test
