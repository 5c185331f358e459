/*
 * Checks how instruments are found on the bus, reset and opened, and each test runs once on the
 * simulator backend and once on the system-library backend. Enumerate is driven by a table of
 * plugged probes. Each case checks the serial numbers read from the sorted resource names, the
 * index of the wanted one and its resource name. Another test unplugs and replugs an instrument to
 * check that the open never hands out a lost session, and a further one checks that a second open
 * of a live name reuses its session.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TransferBench.h"
#include "driver/Enumerate.h"
#include "driver/Reset.h"
#include "driver/VisaServices.h"
#include "driver/WriteAndRead.h"

namespace hm::test {
namespace {

using driver::Enumerate;
using driver::EnumerateInputs;
using sys::ErrorRecord;

// Gives a probe config that differs from the default only in its serial number and USB board
// number, with board 0 unless given.
sim::InstrumentConfig Probe(const std::string& serial, int board = 0) {
    sim::InstrumentConfig c;
    c.serial = serial;
    c.board = board;
    return c;
}

class DiscoveryTest : public testing::TestWithParam<Backend> {};

// One discovery case: the probes in the order the bus lists them, the serial number asked for, and
// the expected list, index and resource name.
struct EnumerateCase {
    const char* name;
    std::vector<sim::InstrumentConfig> plugged;  // in the order the bus lists them
    std::string wanted;
    std::vector<std::string> serialNumbers;
    uint16_t index;
    std::string resource;
};

// Names are sorted by bytes, not by number. "00123" comes before "0045" because '1' < '4'. The
// serial number is read at a fixed offset and stops at the first character that is not
// hexadecimal, so "12G4" lists as "12" while the resource keeps the full name. An unmatched serial
// number (including one differing only in letter case) falls back to index 0.
const EnumerateCase kEnumerateCases[] = {
    {"nothing plugged in", {}, "0A5C0123", {}, 0, ""},
    {"byte order, not numeric order; the wanted one second",
     {Probe("0045"), Probe("00123")},
     "0045",
     {"00123", "0045"},
     1,
     "USB0::0x2E8D::0x0A5C::0045::INSTR"},
    {"wanted serial number not present: the first in order",
     {Probe("0B00"), Probe("0A00")},
     "0C00",
     {"0A00", "0B00"},
     0,
     "USB0::0x2E8D::0x0A5C::0A00::INSTR"},
    {"letter case counts in the comparison", {Probe("0ABC")}, "0abc", {"0ABC"}, 0, "USB0::0x2E8D::0x0A5C::0ABC::INSTR"},
    {"a serial number ends before a character that is not hexadecimal",
     {Probe("12G4")},
     "12",
     {"12"},
     0,
     "USB0::0x2E8D::0x0A5C::12G4::INSTR"},
    {"a board number of two digits shifts the serial number past the offset",
     {Probe("0A5C0456", 1), Probe("0A5C0123", 10)},
     "0A5C0456",
     {"", "0A5C0456"},  // "USB10:" sorts before "USB1::"
     1,
     "USB1::0x2E8D::0x0A5C::0A5C0456::INSTR"},
};

// Each case gets a fresh bench with its own probes. Discovery must send no message to any
// instrument.
TEST_P(DiscoveryTest, EnumerateTable) {
    for (const EnumerateCase& c : kEnumerateCases) {
        SCOPED_TRACE(c.name);
        TransferBench bench(GetParam(), c.plugged);
        EnumerateInputs in;
        in.serialNumber = c.wanted;
        auto r = Enumerate(bench.io, in);
        EXPECT_EQ(r.serialNumbers, c.serialNumbers);
        EXPECT_EQ(r.index, c.index);
        EXPECT_EQ(r.visaResource, c.resource);
        EXPECT_EQ(r.errorOut, ErrorRecord{});
        EXPECT_TRUE(bench.sim.messages().empty());  // nothing is sent to any instrument
    }
}

// An incoming error is passed on unchanged and stops the search before any VISA call, so the log
// stays empty.
TEST_P(DiscoveryTest, EnumerateWithIncomingErrorSearchesNothing) {
    TransferBench bench(GetParam());
    EnumerateInputs in;
    in.errorIn = ErrorRecord{true, 7, "before"};
    auto r = Enumerate(bench.io, in);
    EXPECT_EQ(r.errorOut, in.errorIn);
    EXPECT_TRUE(r.serialNumbers.empty());
    EXPECT_EQ(r.index, 0);
    EXPECT_TRUE(bench.logged.calls.empty());
}

// The reset string goes out as one message with ";*STB?" appended. The settings given beforehand
// through receive are undone: averages are back to 1 and the format is ASCII.
TEST_P(DiscoveryTest, ResetSendsExactlyOneCommand) {
    TransferBench bench(GetParam());
    const std::string resource = bench.resource();
    ASSERT_FALSE(driver::VisaOpen(bench.io, {}, resource).errorOut.status);
    bench.instrument().receive(":AVER:COUN 50;:FORM INT");

    auto r = driver::Reset(bench.io, {}, resource);

    EXPECT_EQ(r.errorOut, ErrorRecord{});
    EXPECT_EQ(r.dupVisaResource, resource);
    EXPECT_EQ(bench.sim.messages(), std::vector<std::string>{"*RST;*CLS;*SRE 0;*ESE 0;:STAT:PRES;*STB?"});
    EXPECT_EQ(bench.instrument().trigger().averages, 1);
    EXPECT_EQ(bench.instrument().format(), sim::DataFormat::Ascii);

    const ErrorRecord incoming{true, 9, "earlier"};
    // The transcript is emptied so that the check after the skipped reset sees only what that call
    // sent.
    bench.sim.clearTranscript();
    auto skipped = driver::Reset(bench.io, incoming, resource);
    EXPECT_EQ(skipped.errorOut, incoming);
    EXPECT_TRUE(bench.sim.messages().empty());
}

// After an unplug, the exchange fails at its first VISA step, the lock, with connection lost.
// Replugging brings the same resource name back.
TEST_P(DiscoveryTest, UnpluggedInstrumentIsFoundAgainUnderItsNameAndGetsANewSession) {
    TransferBench bench(GetParam());
    const std::string resource = bench.resource();
    const std::string serial = bench.instrument().config().serial;
    ASSERT_FALSE(driver::VisaOpen(bench.io, {}, resource).errorOut.status);
    ASSERT_FALSE(driver::WriteAndRead(bench.io, 1024, 10000, {}, "*IDN?", resource).errorOut.status);

    bench.sim.unplug(serial);
    auto lost = driver::WriteAndRead(bench.io, 1024, 10000, {}, "*IDN?", resource);
    EXPECT_EQ(lost.errorOut, (ErrorRecord{true, visa::kErrorConnectionLost, "VisaLock"}));

    // The lost session is not handed out again: the open looks for the
    // instrument, which is not there.
    EXPECT_EQ(driver::VisaOpen(bench.io, {}, resource).errorOut,
              (ErrorRecord{true, visa::kErrorResourceNotFound, "VisaOpen"}));
    // While unplugged, the probe is not listed at all.
    EXPECT_TRUE(Enumerate(bench.io, {}).serialNumbers.empty());

    bench.sim.plug(serial);
    EnumerateInputs wanted;
    wanted.serialNumber = serial;
    auto found = Enumerate(bench.io, wanted);
    ASSERT_EQ(found.serialNumbers, std::vector<std::string>{serial});
    EXPECT_EQ(found.visaResource, resource);
    ASSERT_FALSE(driver::VisaOpen(bench.io, {}, found.visaResource).errorOut.status);
    auto again = driver::WriteAndRead(bench.io, 1024, 10000, {}, "*IDN?", found.visaResource);
    EXPECT_FALSE(again.errorOut.status);
    // The identity string must begin with the maker and model fields followed by this probe's
    // serial number.
    EXPECT_EQ(again.response.rfind("Halvexa Instruments SA,Zorvix," + serial, 0), 0u);
}

TEST_P(DiscoveryTest, OpenReusesTheLiveSessionAndCloseEndsIt) {
    TransferBench bench(GetParam());
    const std::string resource = bench.resource();
    ASSERT_FALSE(driver::VisaOpen(bench.io, {}, resource).errorOut.status);
    // The second open finds the first session still live, so the simulator still counts only one
    // session.
    ASSERT_FALSE(driver::VisaOpen(bench.io, {}, resource).errorOut.status);  // never closed: reused
    EXPECT_EQ(bench.sim.openSessionCount(), 1u);

    EXPECT_FALSE(driver::VisaClose(bench.io, {}, resource).errorOut.status);
    EXPECT_EQ(bench.sim.openSessionCount(), 0u);
    // The name stands for no session any more.
    EXPECT_EQ(driver::VisaWrite(bench.io, {}, resource, "*CLS").errorOut,
              (ErrorRecord{true, visa::kErrorInvalidObject, "VisaWrite"}));
}

// An empty resource name is refused by the open itself with an invalid-name code.
TEST_P(DiscoveryTest, OpeningTheEmptyNameFails) {
    TransferBench bench(GetParam());
    EXPECT_EQ(driver::VisaOpen(bench.io, {}, "").errorOut,
              (ErrorRecord{true, visa::kErrorInvalidResourceName, "VisaOpen"}));
}

// With bus trigger and a count of 2, the two VisaTrig calls take two samples, so the fetched array
// has exactly one comma.
TEST_P(DiscoveryTest, BusTriggerReachesTheInstrument) {
    TransferBench bench(GetParam());
    const std::string resource = bench.resource();
    ASSERT_FALSE(driver::VisaOpen(bench.io, {}, resource).errorOut.status);
    bench.instrument().receive(":TRIG:SOUR BUS;:TRIG:COUN 2;:INIT");
    EXPECT_FALSE(driver::VisaTrig(bench.io, {}, resource).errorOut.status);
    EXPECT_FALSE(driver::VisaTrig(bench.io, {}, resource).errorOut.status);
    auto r = driver::WriteAndRead(bench.io, 1024, 1000, {}, ":FETC:ARR:X? 2,1", resource);
    EXPECT_FALSE(r.errorOut.status);
    EXPECT_EQ(std::count(r.response.begin(), r.response.end(), ','), 1);
}

// BackendName gives each instantiation a readable suffix, "Simulator" or "SystemLibrary".
INSTANTIATE_TEST_SUITE_P(Backends, DiscoveryTest, testing::Values(Backend::Simulator, Backend::SystemLibrary),
                         BackendName);

}  // namespace
}  // namespace hm::test
