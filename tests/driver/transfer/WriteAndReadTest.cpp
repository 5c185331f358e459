/*
 * Drives the driver's WriteAndRead exchange against the simulated instrument, once per backend,
 * and checks its results together with the log of VISA calls it made. SetUp opens the resource and
 * then empties the call log and the simulator transcript, so each test sees only its own exchange.
 * The table test builds a fresh bench for each case, so queued errors and settings cannot pass
 * from one case to the next. Across these tests an exchange that starts takes the lock and sets
 * its time-out first, unlocks last, and leaves the transfer semaphore with one slot available.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "TransferBench.h"
#include "driver/VisaServices.h"
#include "driver/WriteAndRead.h"

namespace hm::test {
namespace {

using driver::WriteAndRead;
using sys::ErrorRecord;

class WriteAndReadTest : public testing::TestWithParam<Backend> {
  protected:
    // Opening is logged and reaches the transcript too; clearing both afterwards keeps the open
    // out of every count and message check below.
    void SetUp() override {
        resource = bench.resource();
        ASSERT_FALSE(driver::VisaOpen(bench.io, {}, resource).errorOut.status);
        bench.logged.calls.clear();
        bench.sim.clearTranscript();
    }
    // rfind from position 0 only tests for a prefix, so a prefix of "read " with its space does
    // not also count "readSTB".
    size_t countCalls(const std::string& prefix) const {
        size_t n = 0;
        for (const std::string& c : bench.logged.calls) n += c.rfind(prefix, 0) == 0;
        return n;
    }

    // Built in the member initializer from the test's backend parameter, before SetUp runs.
    TransferBench bench{GetParam()};
    std::string resource;
};

// One row of the exchange table: prepare, when set, runs on the fresh instrument before the
// exchange; received lists the whole messages the instrument got, in order; reads and polls are
// the expected numbers of logged "read " and "readSTB" calls.
struct TransferCase {
    const char* name;
    std::function<void(sim::SimulatedInstrument&)> prepare;
    std::string command;
    uint32_t numBytes;
    std::string response;
    // One status byte per answered message, in order; in the rows, 0x10 comes with an answer still
    // being read and 4 with queued errors that are then drained.
    std::vector<uint16_t> statusBytes;
    std::string errorDescription;
    ErrorRecord errorOut;
    std::vector<std::string> received;  // messages the instrument received
    size_t reads;
    size_t polls;
};

// The simulator's identification answer; the lower-case query case expects it back whole, line
// feed included.
const std::string kIdn = "Halvexa Instruments SA,Zorvix,0A5C0123,el1.0-fw4.2\n";
// Sent once for each drain pass: the error query with a status query appended.
const std::string kErrorQuery = ":SYST:ERR?;*STB?";

// Raises averaging from its power-on value, which later tests read back as "1", so a query answer
// of "10" shows the setting arrived.
void SetAveraging(sim::SimulatedInstrument& i) { i.receive(":AVER:COUN 10"); }

const TransferCase kCases[] = {
    {"setting command: empty response, status byte from the tail",
     nullptr,
     ":AVER:COUN 10",
     1024,
     "",
     {0},
     "",
     {},
     {":AVER:COUN 10;*STB?"},
     1,
     0},
    {"status byte taken from the tail as it stands",
     [](sim::SimulatedInstrument& i) { i.replaceNextAnswer("16\n"); },
     ":AVER:COUN 10",
     1024,
     "",
     {16},
     "",
     {},
     {":AVER:COUN 10;*STB?"},
     1,
     0},
    {"query answered 10;0", SetAveraging, ":AVER:COUN?", 1024, "10", {0}, "", {}, {":AVER:COUN?;*STB?"}, 1, 0},
    {"lower-case identification: no status query, polled, line end kept",
     nullptr,
     "*idn?",
     1024,
     kIdn,
     {0},
     "",
     {},
     {"*idn?"},
     1,
     1},
    {"answer of exactly Num bytes: one poll, then trimmed",
     SetAveraging,
     ":AVER:COUN?",
     5,
     "10",
     {0},
     "",
     {},
     {":AVER:COUN?;*STB?"},
     1,
     1},
    {"answer longer than Num bytes: several reads, one trim",
     SetAveraging,
     ":AVER:COUN?",
     2,
     "10",
     {0x10, 0x10, 0},
     "",
     {},
     {":AVER:COUN?;*STB?"},
     3,
     2},
    {"answer not ending in digits and a line feed: kept, no drain",
     [](sim::SimulatedInstrument& i) {
         // With the answer replaced by one ending in a bare semicolon, the row expects status byte
         // 0 and no error query despite the queued error, and a response cut before the semicolon.
         i.queueError(-100, "Command error");
         i.replaceNextAnswer("12;");
     },
     ":AVER:COUN?",
     1024,
     "12",
     {0},
     "",
     {},
     {":AVER:COUN?;*STB?"},
     1,
     0},
    {"two queued errors: both drained, the first reported",
     nullptr,
     ":AVER:COUN 0;:NOPE",
     1024,
     "",
     {4, 4, 0},
     "Illegal parameter value\rUndefined header\r",
     {true, -224, "Illegal parameter value"},
     {":AVER:COUN 0;:NOPE;*STB?", kErrorQuery, kErrorQuery},
     3,
     0},
    {"first code 0 with 0x04 set: clean record, message kept",
     [](sim::SimulatedInstrument& i) { i.queueError(0, "Self-test pending"); },
     ":AVER:COUN 10",
     1024,
     "",
     {4, 0},
     "Self-test pending\r",
     {},
     {":AVER:COUN 10;*STB?", kErrorQuery},
     2,
     0},
    {"a one-character message ends the drain",
     [](sim::SimulatedInstrument& i) {
         // Two errors are queued, yet the row expects one error query, a status byte of 0 after
         // it, and a reported message that keeps the characters following the x.
         i.queueError(-300, "x");
         i.queueError(-301, "second");
     },
     ":AVER:COUN 10",
     1024,
     "",
     {4, 0},
     "x\";4\n\r",
     {true, -300, "x\";4\n"},
     {":AVER:COUN 10;*STB?", kErrorQuery},
     2,
     0},
};

// Each case runs on its own bench; only the resource name from SetUp is reused, and SCOPED_TRACE
// tags any failure with the case name.
TEST_P(WriteAndReadTest, ExchangeTable) {
    for (const TransferCase& c : kCases) {
        SCOPED_TRACE(c.name);
        TransferBench fresh(GetParam());  // every case starts from a power-on instrument
        ASSERT_FALSE(driver::VisaOpen(fresh.io, {}, resource).errorOut.status);
        fresh.logged.calls.clear();
        if (c.prepare) c.prepare(fresh.instrument());

        // Arguments: bytes per read, a 10000 ms time-out, no incoming error, the command and the
        // resource.
        auto r = WriteAndRead(fresh.io, c.numBytes, 10000, {}, c.command, resource);

        EXPECT_EQ(r.response, c.response);
        EXPECT_EQ(r.statusBytes, c.statusBytes);
        EXPECT_EQ(r.errorDescription, c.errorDescription);
        EXPECT_EQ(r.errorOut, c.errorOut);
        EXPECT_EQ(r.dupVisaResource, resource);
        EXPECT_EQ(fresh.sim.messages(), c.received);
        auto count = [&](const std::string& prefix) {
            return std::count_if(fresh.logged.calls.begin(), fresh.logged.calls.end(),
                                 [&](const std::string& call) { return call.rfind(prefix, 0) == 0; });
        };
        // count_if returns a signed difference type, hence the cast of the expected counts.
        EXPECT_EQ(count("read "), static_cast<long>(c.reads));
        EXPECT_EQ(count("readSTB"), static_cast<long>(c.polls));
        // None of the table's exchanges fail, so none may clear the device; clearing is checked on
        // the failure paths below.
        EXPECT_EQ(count("clear"), 0);
        // Every exchange takes and gives back the lock, under its time-out.
        ASSERT_GE(fresh.logged.calls.size(), 2u);
        EXPECT_EQ(fresh.logged.calls.front(), "lock");
        EXPECT_EQ(fresh.logged.calls.at(1), "setTimeout 10000");
        EXPECT_EQ(fresh.logged.calls.back(), "unlock");
        EXPECT_FALSE(fresh.sim.anyLockHeld());
        // One available slot means the transfer semaphore exists and was given back.
        EXPECT_EQ(fresh.semaphores.available(driver::kTransferSemaphore), 1);
    }
}

TEST_P(WriteAndReadTest, IncomingErrorSendsNothing) {
    // An incoming error must come back unchanged with empty outputs and no VISA call at all, not
    // even the lock.
    const ErrorRecord incoming{true, 42, "earlier"};
    auto r = WriteAndRead(bench.io, 1024, 10000, incoming, "*IDN?", resource);
    EXPECT_EQ(r.errorOut, incoming);
    EXPECT_EQ(r.response, "");
    EXPECT_EQ(r.errorDescription, "");
    EXPECT_TRUE(r.statusBytes.empty());
    EXPECT_EQ(r.dupVisaResource, resource);
    EXPECT_TRUE(bench.logged.calls.empty());
    EXPECT_EQ(bench.semaphores.available(driver::kTransferSemaphore), -1);  // never even created
}

TEST_P(WriteAndReadTest, ReadTimeOutClearsTheDeviceAndGivesEverythingBack) {
    // Nothing is armed, so the fetch waits for a block that never comes.
    const uint32_t start = bench.clock.tickMs();
    // Time-out of 1000 ms; the bench clock is simulated, so the exact advance of 1000 ms is
    // checked below.
    auto r = WriteAndRead(bench.io, 1024, 1000, {}, ":FETC:ARR:X? 1,5", resource);

    EXPECT_EQ(r.errorOut, (ErrorRecord{true, visa::kErrorTimeout, "VisaRead"}));
    EXPECT_EQ(r.response, "");
    EXPECT_EQ(r.statusBytes, std::vector<uint16_t>{0});
    // The order pins the failure path: the read times out, the device is cleared before the
    // unlock, no error query is sent, and status byte 0 is still reported for the one message.
    EXPECT_EQ(bench.logged.calls, (std::vector<std::string>{"lock", "setTimeout 1000", "write :FETC:ARR:X? 1,5;*STB?",
                                                            "read 1024", "clear", "unlock"}));
    EXPECT_EQ(bench.sim.messages(), std::vector<std::string>{":FETC:ARR:X? 1,5;*STB?"});  // no drain
    EXPECT_EQ(bench.clock.tickMs() - start, 1000u);
    EXPECT_FALSE(bench.sim.anyLockHeld());
    EXPECT_EQ(bench.semaphores.available(driver::kTransferSemaphore), 1);

    // The clear left nothing behind: the next exchange is clean.
    auto next = WriteAndRead(bench.io, 1024, 1000, {}, ":AVER:COUN?", resource);
    EXPECT_FALSE(next.errorOut.status);
    EXPECT_EQ(next.response, "1");
}

TEST_P(WriteAndReadTest, LockHeldByAnotherClientFailsBeforeAnythingIsWritten) {
    // A second session on the same resource takes the lock first.
    visa::ViSession other = 0;
    ASSERT_EQ(bench.sim.openNewSession(resource, other), visa::kSuccess);
    ASSERT_EQ(bench.sim.lock(other), visa::kSuccess);

    auto r = WriteAndRead(bench.io, 1024, 10000, {}, ":AVER:COUN?", resource);

    // The lock fails at once with the locked status, nothing is written, the other session keeps
    // its lock and the semaphore is still given back.
    EXPECT_EQ(r.errorOut, (ErrorRecord{true, visa::kErrorResourceLocked, "VisaLock"}));
    EXPECT_TRUE(bench.sim.messages().empty());
    EXPECT_EQ(countCalls("write"), 0u);
    EXPECT_TRUE(bench.sim.holdsLock(other));
    EXPECT_EQ(bench.semaphores.available(driver::kTransferSemaphore), 1);
}

TEST_P(WriteAndReadTest, InstrumentThatKeepsQueuingIsDrainedAtMost64Times) {
    // A stuck queue answers every error query with the same error, so only the pass limit ends the
    // drain.
    bench.instrument().queueError(-200, "Execution error");
    bench.instrument().setErrorQueueStuck(true);

    auto r = WriteAndRead(bench.io, 1024, 10000, {}, ":AVER:COUN 10", resource);

    EXPECT_EQ(r.errorOut, (ErrorRecord{true, -200, "Execution error"}));
    const auto sent = bench.sim.messages();
    // One command plus kMaxErrorQueuePasses error queries, each answered with a status byte; the
    // record keeps the first error and the description gets one line per pass.
    ASSERT_EQ(sent.size(), 1u + driver::kMaxErrorQueuePasses);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), kErrorQuery), driver::kMaxErrorQueuePasses);
    EXPECT_EQ(r.statusBytes.size(), 1u + driver::kMaxErrorQueuePasses);
    std::string expected;
    for (int i = 0; i < driver::kMaxErrorQueuePasses; ++i) expected += "Execution error\r";
    EXPECT_EQ(r.errorDescription, expected);
    EXPECT_FALSE(bench.sim.anyLockHeld());
    EXPECT_EQ(bench.semaphores.available(driver::kTransferSemaphore), 1);
}

TEST_P(WriteAndReadTest, AnswerThatNeverEndsIsCutAtOneMebibyteAndCleared) {
    // A faulty device that keeps reporting more data: 2 MiB of answer, read 1024 bytes a pass.
    bench.instrument().replaceNextAnswer(std::string(2u << 20, 'x'));

    // The 2u << 20 = 2097152 bytes are read 1024 at a time until kMaxAnswerBytes have arrived,
    // then the exchange stops with code 5203, one clear and no drain.
    auto r = WriteAndRead(bench.io, 1024, 10000, {}, ":MMEM:DATA? \"cal.dat\"", resource);

    EXPECT_TRUE(r.errorOut.status);
    EXPECT_EQ(r.errorOut.code, driver::kErrorAnswerTooLong);
    // The code is also pinned as a literal, so a change of the constant shows up here.
    EXPECT_EQ(r.errorOut.code, 5203);
    EXPECT_EQ(r.response.size(), driver::kMaxAnswerBytes);
    EXPECT_EQ(countCalls("read "), driver::kMaxAnswerBytes / 1024);
    EXPECT_EQ(countCalls("clear"), 1u);
    EXPECT_EQ(bench.sim.messages(), std::vector<std::string>{":MMEM:DATA? \"cal.dat\";*STB?"});  // no drain
    EXPECT_FALSE(bench.sim.anyLockHeld());
    EXPECT_EQ(bench.semaphores.available(driver::kTransferSemaphore), 1);

    // The clear dropped the rest: the next exchange is clean.
    auto next = WriteAndRead(bench.io, 1024, 10000, {}, ":AVER:COUN?", resource);
    EXPECT_FALSE(next.errorOut.status);
    EXPECT_EQ(next.response, "1");
}

TEST_P(WriteAndReadTest, LongBinaryAnswerArrivesWhole) {
    // "cal.dat" is larger than one read: read on while the instrument reports more.
    auto r = WriteAndRead(bench.io, 1024, 10000, {}, ":MMEM:DATA? \"cal.dat\"", resource);
    EXPECT_FALSE(r.errorOut.status);
    ASSERT_EQ(r.response.size(), 6u + 1024u);
    EXPECT_EQ(r.response.substr(0, 6), "#41024");
    // A fixed text at offset 74 shows the bytes arrive in order across reads.
    EXPECT_EQ(r.response.substr(74, 19), "2025-11-03 14:25:00");
    // 0x10 after the first read while more is waiting, then 0 once the block is complete.
    EXPECT_EQ(r.statusBytes, (std::vector<uint16_t>{0x10, 0}));
}

// Every test runs once on the simulator directly and once through the system-library path;
// BackendName names the instances.
INSTANTIATE_TEST_SUITE_P(Backends, WriteAndReadTest, testing::Values(Backend::Simulator, Backend::SystemLibrary),
                         BackendName);

}  // namespace
}  // namespace hm::test
