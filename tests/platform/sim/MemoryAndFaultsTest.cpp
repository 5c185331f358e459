// "cal.dat", offset nulling, sleep, and the faults tests inject.
#include <gtest/gtest.h>

#include <cmath>

#include "SimStand.h"
#include "platform/sim/CalibrationFile.h"

namespace hm::test {
namespace {

// Reads the calibration file as a query answer and drops the trailing line feed, leaving the block
// header and the 1024 data bytes.
std::string CalFile(SimStand& s) {
    std::string reply = s.ask(":MMEM:DATA? \"cal.dat\"");
    reply.pop_back();
    return reply;
}

// Each of the nine elements is a big-endian int32 at a 4-byte stride, scaled so that 2147483647
// stands for 1.0; the tolerance allows for that rounding.
void ExpectMatrixAt(const std::string& file, size_t at, const std::array<double, 9>& m) {
    for (size_t i = 0; i < 9; ++i)
        EXPECT_NEAR(BigEndian32(file, at + 4 * i) / 2147483647.0, m[i], 1e-9) << "element " << i;
}

// "#41024" is a definite-length block header: four digits giving 1024 bytes, so the file is 6 +
// 1024 = 1030 bytes. The format number is text at 42 (32 wide), the date at 74, the matrix at 126.
TEST(CalibrationFile, NewFormatKeepsTheMatrixAt126) {
    sim::InstrumentConfig c;
    // A leap-day time just before midnight must come back as its 19 characters unchanged.
    c.calibrationDate = "2024-02-29 23:59:58";
    SimStand s({c});
    const std::string file = CalFile(s);
    ASSERT_EQ(file.size(), 1030u);
    EXPECT_EQ(file.substr(0, 6), "#41024");
    EXPECT_EQ(sys::ScanDouble(file.substr(42, 32)), 2.0);
    EXPECT_EQ(file.substr(74, 19), "2024-02-29 23:59:58");
    ExpectMatrixAt(file, 126, c.rotation);
    EXPECT_EQ(BigEndian32(file, 558), 0x40000000);  // not a matrix: the factory gains
}

// Format 1.99 swaps the two positions: the matrix is at 558 and the gains word at 126.
TEST(CalibrationFile, OldFormatKeepsTheMatrixAt558) {
    sim::InstrumentConfig c;
    c.calibrationFormat = 1.99;
    c.rotation = {0, 1, 0, -1, 0, 0, 0, 0, 1};
    SimStand s({c});
    const std::string file = CalFile(s);
    EXPECT_EQ(file.substr(42, 4), "1.99");
    ExpectMatrixAt(file, 558, c.rotation);
    EXPECT_EQ(BigEndian32(file, 126), 0x40000000);
}

TEST(CalibrationFile, CatalogAndUnknownFile) {
    SimStand s;
    EXPECT_EQ(s.ask(":MMEM?"), "1024,64512,\"cal.dat,BIN,1024\"\n");
    // The failed query adds nothing to the reply, so only "*STB?" answers, with the error queue
    // bit 0x04 set.
    EXPECT_EQ(s.ask(":MMEM:DATA? \"other.dat\";*STB?"), "4\n");
    EXPECT_EQ(s.drainErrors(), std::vector<int32_t>{-256});
}

TEST(Calibration, OffsetNullingTakesTwoSecondsAndRemovesTheOffset) {
    SimStand s;
    ASSERT_FALSE(s.device().offsetNulled());
    const uint32_t start = s.clock.tickMs();
    // The 30 s timeout leaves room for the wait; on the virtual clock the nulling takes exactly
    // 2000 ms.
    EXPECT_EQ(s.ask(":CAL:INIT;*STB?", 30000), "0\n");
    EXPECT_EQ(s.clock.tickMs() - start, 2000u);
    EXPECT_TRUE(s.device().offsetNulled());
    // ":CAL:ZER" undoes the nulling.
    s.send(":CAL:ZER");
    EXPECT_FALSE(s.device().offsetNulled());
}

TEST(Sleep, AnswersFirstThenSleepsUntilTheNextMessage) {
    SimStand s;
    s.send(":INIT:CONT 1");
    // The sleep command still lets "*STB?" in the same message answer before the instrument
    // sleeps.
    EXPECT_EQ(s.ask(":SYST:SLEE;*STB?"), "0\n");
    EXPECT_TRUE(s.device().asleep());
    EXPECT_FALSE(s.device().acquisitionArmed());
    // Any next message wakes it and answers normally.
    EXPECT_EQ(s.ask("*STB?"), "0\n");
    EXPECT_FALSE(s.device().asleep());
    // Continuous measuring was on before the sleep, so acquisition is armed again after waking.
    EXPECT_TRUE(s.device().acquisitionArmed());  // continuous measuring resumes
}

TEST(Faults, AnswerDelayDroppedAndGarbledReplies) {
    SimStand s;
    s.device().setAnswerDelayMs(300);
    const uint32_t start = s.clock.tickMs();
    // With a 300 ms delay a 1000 ms timeout is enough, and the virtual clock moves by exactly the
    // delay.
    EXPECT_EQ(s.ask("*STB?", 1000), "0\n");
    EXPECT_EQ(s.clock.tickMs() - start, 300u);
    std::string reply;
    // The same delay against a 100 ms timeout fails.
    EXPECT_EQ(s.exchange("*STB?", reply, 100), visa::kErrorTimeout);
    s.device().setAnswerDelayMs(0);
    // A device clear before the next fault keeps the timed-out exchange from carrying over.
    ASSERT_EQ(s.sim.clear(s.session), visa::kSuccess);

    s.device().dropAnswers();
    // A dropped answer times out; the following ask is answered normally.
    EXPECT_EQ(s.exchange("*STB?", reply, 100), visa::kErrorTimeout);
    EXPECT_EQ(s.ask("*STB?"), "0\n");

    s.device().garbleAnswers();
    reply = s.ask(":AVER:COUN?;*STB?");
    // A garbled reply has lost its final line feed and differs from the true "1;0".
    EXPECT_NE(reply.back(), '\n');
    EXPECT_NE(reply, "1;0");
}

TEST(Faults, UnpluggedSessionFailsEveryCallAndIsNeverReused) {
    SimStand s;
    const std::string name = s.device().resourceName();
    const std::string serial = s.device().config().serial;
    // After unplugging, every call on the old session reports a lost connection, and search and
    // open find nothing.
    ASSERT_TRUE(s.sim.unplug(serial));
    uint16_t stb = 0;
    uint32_t written = 0;
    EXPECT_EQ(s.sim.write(s.session, "*IDN?", written), visa::kErrorConnectionLost);
    EXPECT_EQ(s.sim.readSTB(s.session, stb), visa::kErrorConnectionLost);
    EXPECT_EQ(s.sim.lock(s.session), visa::kErrorConnectionLost);
    std::vector<std::string> found;
    EXPECT_EQ(s.sim.findResources("USB?*::INSTR", found), visa::kErrorResourceNotFound);
    visa::ViSession again = 0;
    EXPECT_EQ(s.sim.open(name, again), visa::kErrorResourceNotFound);
    visa::ViSession resolved = 0;
    // The resource name still resolves to the lost session until a new one is opened.
    EXPECT_EQ(s.sim.sessionFor(name, resolved), visa::kSuccess);
    EXPECT_EQ(resolved, s.session);  // the name still stands for the lost session

    ASSERT_TRUE(s.sim.plug(serial));
    ASSERT_EQ(s.sim.open(name, again), visa::kSuccess);
    // Plugging back in and opening gives a new handle, and the name now resolves to it.
    EXPECT_NE(again, s.session);
    EXPECT_EQ(s.sim.sessionFor(name, resolved), visa::kSuccess);
    EXPECT_EQ(resolved, again);
    EXPECT_EQ(s.sim.close(s.session), visa::kSuccess);  // the lost one can still be given back
}

TEST(Faults, SeveralInstrumentsAndTheTranscript) {
    sim::InstrumentConfig a, b;
    a.serial = "0000AAAA";
    b.serial = "0000BBBB";
    b.board = 3;
    SimStand s({a, b});
    std::vector<std::string> found;
    // The first instrument's default board gives "USB0"; board 3 gives "USB3". Results come in the
    // order the instruments were given.
    EXPECT_EQ(s.sim.findResources("USB?*::0x2E8D::0x0A5C::?*::INSTR", found), visa::kSuccess);
    EXPECT_EQ(found, (std::vector<std::string>{"USB0::0x2E8D::0x0A5C::0000AAAA::INSTR",
                                               "USB3::0x2E8D::0x0A5C::0000BBBB::INSTR"}));
    visa::ViSession second = 0;
    ASSERT_EQ(s.sim.open(found[1], second), visa::kSuccess);
    ASSERT_EQ(s.sim.setTimeout(second, 1234), visa::kSuccess);
    uint32_t written = 0;
    ASSERT_EQ(s.sim.write(second, ":ABOR", written), visa::kSuccess);
    ASSERT_EQ(s.sim.clear(second), visa::kSuccess);
    // Only the write and the clear are recorded, not open or setTimeout; the message entry keeps
    // the timeout in force when it was sent.
    ASSERT_EQ(s.sim.transcript().size(), 2u);
    const sim::TranscriptEntry& e = s.sim.transcript()[0];
    EXPECT_EQ(e.kind, sim::TranscriptEntry::Kind::Message);
    EXPECT_EQ(e.resource, found[1]);
    EXPECT_EQ(e.text, ":ABOR");
    EXPECT_EQ(e.timeoutMs, 1234u);
    EXPECT_EQ(s.sim.transcript()[1].kind, sim::TranscriptEntry::Kind::Clear);

    // Without a transcript the instrument still hears everything; nothing is kept.
    s.sim.clearTranscript();
    // With recording off, writes, clears, triggers and asks still reach the instrument but add no
    // entries.
    s.sim.keepTranscript(false);
    ASSERT_EQ(s.sim.write(second, ":ABOR", written), visa::kSuccess);
    ASSERT_EQ(s.sim.clear(second), visa::kSuccess);
    ASSERT_EQ(s.sim.assertTrigger(second), visa::kSuccess);
    EXPECT_TRUE(s.sim.transcript().empty());
    EXPECT_FALSE(s.ask("*IDN?").empty());
    EXPECT_TRUE(s.sim.transcript().empty());
    s.sim.keepTranscript(true);
    s.send(":ABOR");
    // Recording on again records the next message.
    EXPECT_EQ(s.sim.transcript().size(), 1u);
}

TEST(Faults, LockIsExclusiveAndHeldOnlyByItsSession) {
    SimStand s;
    visa::ViSession other = 0;
    ASSERT_EQ(s.sim.openNewSession(s.device().resourceName(), other), visa::kSuccess);
    EXPECT_EQ(s.sim.lock(s.session), visa::kSuccess);
    // A second session cannot lock, write or unlock while the first holds the lock; unlocking
    // something it never locked gives a separate status.
    EXPECT_EQ(s.sim.lock(other), visa::kErrorResourceLocked);
    uint32_t written = 0;
    EXPECT_EQ(s.sim.write(other, "*CLS", written), visa::kErrorResourceLocked);
    EXPECT_EQ(s.sim.unlock(other), visa::kErrorSessionNotLocked);
    EXPECT_EQ(s.sim.unlock(s.session), visa::kSuccess);
    EXPECT_EQ(s.sim.lock(other), visa::kSuccess);
}

// As a VISA library does, closing a session gives back its lock, however often it
// was taken: the instrument is free for the next client at once.
TEST(Faults, ClosingASessionReleasesItsLock) {
    SimStand s;
    visa::ViSession holder = 0, other = 0;
    ASSERT_EQ(s.sim.openNewSession(s.device().resourceName(), holder), visa::kSuccess);
    ASSERT_EQ(s.sim.openNewSession(s.device().resourceName(), other), visa::kSuccess);
    ASSERT_EQ(s.sim.lock(holder), visa::kSuccess);
    // A second lock by the holder nests and reports that it did.
    ASSERT_EQ(s.sim.lock(holder), visa::kSuccessNestedExclusive);  // taken twice
    EXPECT_TRUE(s.sim.holdsLock(holder));
    EXPECT_EQ(s.sim.lock(other), visa::kErrorResourceLocked);

    // One close drops the lock however often it was taken, so the other session can lock and write
    // straight away.
    EXPECT_EQ(s.sim.close(holder), visa::kSuccess);
    EXPECT_FALSE(s.sim.anyLockHeld());
    EXPECT_EQ(s.sim.lock(other), visa::kSuccess);
    uint32_t written = 0;
    EXPECT_EQ(s.sim.write(other, "*CLS", written), visa::kSuccess);
}

struct ExpressionCase {
    const char* expression;
    const char* name;
    bool matches;
};

// "?" matches exactly one character and "*" any run, so "?*" needs at least one: "USB::" and an
// empty serial fail. Matching ignores case, and an empty expression matches nothing.
TEST(Expressions, QuestionMarkIsOneCharacterStarAnyRun) {
    const ExpressionCase cases[] = {
        {"USB?*::0x2E8D::0x0A5C::?*::INSTR", "USB0::0x2E8D::0x0A5C::0A5C0123::INSTR", true},
        {"USB?*::0x2E8D::0x0A5C::?*::INSTR", "USB12::0x2E8D::0x0A5C::1::INSTR", true},
        {"USB?*::0x2E8D::0x0A5C::?*::INSTR", "USB::0x2E8D::0x0A5C::1::INSTR", false},
        {"USB?*::0x2E8D::0x0A5C::?*::INSTR", "USB0::0x2E8D::0x0A5C::::INSTR", false},
        {"usb?*::instr", "USB0::0x2E8D::0x0A5C::1::INSTR", true},
        {"USB?*::0x2E8D::0x0A5D::?*::INSTR", "USB0::0x2E8D::0x0A5C::1::INSTR", false},
        {"", "USB0::INSTR", false},
    };
    for (const ExpressionCase& c : cases)
        EXPECT_EQ(sim::VisaExpressionMatches(c.expression, c.name), c.matches) << c.expression << " " << c.name;
}

}  // namespace
}  // namespace hm::test
