// Straighten against the simulated instrument: the matrix from "cal.dat" at the
// place its format number gives, applied row by row, kept per resource name.
#include "driver/Straighten.h"

#include <gtest/gtest.h>

#include "DriverStand.h"
#include "driver/CalFile.h"
#include "platform/sim/ErrorQueue.h"

namespace hm::driver {
namespace {

using testing::DriverStand;

// Rows: Bx' = By, By' = -Bz, Bz' = Bx. Its transpose gives other results.
const std::array<double, 9> kPermutation{0, 1, 0, 0, 0, -1, 1, 0, 0};

// A default instrument with the serial, the calibration format and the rotation to store set.
sim::InstrumentConfig Probe(double format, const std::array<double, 9>& rotation,
                            const std::string& serial = "0A5C0123") {
    sim::InstrumentConfig c;
    c.serial = serial;
    c.calibrationFormat = format;
    c.rotation = rotation;
    return c;
}

// The parameter is the calibration format the simulator writes into cal.dat.
class StraightenFormat : public ::testing::TestWithParam<double> {};

// The simulator stores factory gains of 0.5 in the slot the format does not
// name, so reading the wrong slot shows.
TEST_P(StraightenFormat, ReadsTheMatrixWhereTheFormatSays) {
    // The values are distinct and none is 0.5, so every element checks the slot. The 1e-9
    // tolerance covers storing each element as an integer times 2147483647, whose step is about
    // 4.7e-10.
    const std::array<double, 9> stored{0.25, -0.5, 0.75, 1, 0, -1, 0.125, 0.375, -0.875};
    DriverStand stand({Probe(GetParam(), stored)});
    StraightenCache cache;
    const StraightenResult r = Straighten(stand.io, cache, {}, {1}, {1}, {1}, stand.resource());
    EXPECT_EQ(r.errorOut, sys::ErrorRecord{});
    // Index i maps row-major to row i/3 and column i%3.
    for (size_t i = 0; i < 9; ++i) EXPECT_NEAR(r.rotationMatrix[i / 3][i % 3], stored[i], 1e-9) << i;
    EXPECT_EQ(stand.sent(":MMEM:DATA? \"cal.dat\""), 1u);
}

INSTANTIATE_TEST_SUITE_P(Formats, StraightenFormat, ::testing::Values(1.0, 2.0));

TEST(Straighten, AppliesAnAsymmetricMatrixRowByRow) {
    DriverStand stand({Probe(2, kPermutation)});
    StraightenCache cache;
    const StraightenResult r = Straighten(stand.io, cache, {}, {1, 2}, {10, 20}, {100, 200}, stand.resource());
    EXPECT_EQ(r.errorOut, sys::ErrorRecord{});
    EXPECT_EQ(r.bxOut, (std::vector<double>{10, 20}));
    EXPECT_EQ(r.byOut, (std::vector<double>{-100, -200}));
    EXPECT_EQ(r.bzOut, (std::vector<double>{1, 2}));
    EXPECT_EQ(r.dupVisaResource, stand.resource());
}

// Different serials give different resource names. The cache keeps one entry: name 0 hits on its
// second call, name 1 replaces it, and name 0 then reads again. bx is By = 2 under the permutation
// and Bx = 1 under the identity.
TEST(Straighten, ReadsOncePerResourceNameWithOneEntry) {
    DriverStand stand({Probe(2, kPermutation, "0A5C0001"), Probe(1, {1, 0, 0, 0, 1, 0, 0, 0, 1}, "0A5C0002")});
    StraightenCache cache;
    const auto call = [&](size_t index) {
        return Straighten(stand.io, cache, {}, {1}, {2}, {3}, stand.resource(index));
    };
    const auto reads = [&] { return stand.sent(":MMEM:DATA?"); };
    EXPECT_EQ(call(0).bxOut, std::vector<double>{2});
    EXPECT_EQ(reads(), 1u);
    EXPECT_EQ(call(0).bxOut, std::vector<double>{2});  // from the cache
    EXPECT_EQ(reads(), 1u);
    EXPECT_EQ(call(1).bxOut, std::vector<double>{1});  // another name: read again
    EXPECT_EQ(reads(), 2u);
    EXPECT_EQ(call(0).bxOut, std::vector<double>{2});  // one entry only: read once more
    EXPECT_EQ(reads(), 3u);
}

// A lowercase copy of the stored name misses, so names compare case-sensitively.
TEST(StraightenCache, NamesCompareByteForByte) {
    StraightenCache cache;
    EXPECT_TRUE(cache.empty());
    cache.store("USB0::0x2E8D::0x0A5C::0A5C0123::INSTR", IdentityMatrix());
    EXPECT_TRUE(cache.find("USB0::0x2E8D::0x0A5C::0A5C0123::INSTR").has_value());
    EXPECT_FALSE(cache.find("usb0::0x2e8d::0x0a5c::0a5c0123::instr").has_value());
}

// An answer that ends before the matrix is an error and is not kept: the next
// call reads the file again instead of zeroing every later block.
TEST(Straighten, AnswerTooShortForTheMatrixIsAnErrorAndNotCached) {
    DriverStand stand({Probe(2, kPermutation)});
    StraightenCache cache;
    // A 100-byte block ends before the matrix at 126. Only this next answer is replaced, so the
    // second call gets the real file.
    stand.instrument().replaceNextAnswer("#40100" + std::string(100, 'x') + ";0\n");
    const StraightenResult bad = Straighten(stand.io, cache, {}, {1}, {2}, {3}, stand.resource());
    EXPECT_TRUE(bad.errorOut.status);
    EXPECT_EQ(bad.errorOut.code, kErrorCalFileTooShort);
    // With the zero matrix every output is 0, one value per input sample.
    EXPECT_EQ(bad.rotationMatrix, RotationMatrix{});
    EXPECT_EQ(bad.bxOut, std::vector<double>{0});
    EXPECT_TRUE(cache.empty());

    const StraightenResult good = Straighten(stand.io, cache, {}, {1}, {2}, {3}, stand.resource());
    EXPECT_EQ(good.errorOut, sys::ErrorRecord{});
    EXPECT_EQ(good.bxOut, std::vector<double>{2});
    EXPECT_EQ(stand.sent(":MMEM:DATA?"), 2u);
}

TEST(Straighten, FailedReadGivesItsErrorZerosAndLeavesTheCache) {
    DriverStand stand({Probe(2, kPermutation)});
    StraightenCache cache;
    // The refused read reports the instrument's own code. acceptAllCommands later lifts the
    // refusal, so the same empty cache fills normally.
    stand.instrument().refuseCommand(":MMEM:DATA?", sim::errors::kFileNameNotFound, "File name not found");
    const StraightenResult bad = Straighten(stand.io, cache, {}, {1}, {2}, {3}, stand.resource());
    EXPECT_TRUE(bad.errorOut.status);
    EXPECT_EQ(bad.errorOut.code, sim::errors::kFileNameNotFound);
    EXPECT_EQ(bad.bxOut, std::vector<double>{0});
    EXPECT_TRUE(cache.empty());

    stand.instrument().acceptAllCommands();
    EXPECT_EQ(Straighten(stand.io, cache, {}, {1}, {2}, {3}, stand.resource()).bxOut, std::vector<double>{2});
}

// On an incoming error the identity is applied without any exchange. Outputs are padded with zeros
// to the longest input, here 3 samples.
TEST(Straighten, IncomingErrorAppliesTheIdentityWithoutReading) {
    DriverStand stand({Probe(2, kPermutation)});
    StraightenCache cache;
    const StraightenResult r =
        Straighten(stand.io, cache, testing::SomeError(), {1, 2, 3}, {4, 5}, {}, stand.resource());
    EXPECT_EQ(r.errorOut, testing::SomeError());
    EXPECT_EQ(r.rotationMatrix, IdentityMatrix());
    EXPECT_EQ(r.bxOut, (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(r.byOut, (std::vector<double>{4, 5, 0}));
    EXPECT_EQ(r.bzOut, (std::vector<double>{0, 0, 0}));
    EXPECT_TRUE(cache.empty());
    EXPECT_TRUE(stand.sim.messages().empty());
}

// With no samples the matrix is still read and cached. [0][1] = 1 is the permutation's Bx' = By
// term.
TEST(Straighten, EmptyBlockStillReadsTheMatrix) {
    DriverStand stand({Probe(2, kPermutation)});
    StraightenCache cache;
    const StraightenResult r = Straighten(stand.io, cache, {}, {}, {}, {}, stand.resource());
    EXPECT_TRUE(r.bxOut.empty() && r.byOut.empty() && r.bzOut.empty());
    EXPECT_EQ(r.rotationMatrix[0][1], 1.0);
    EXPECT_FALSE(cache.empty());
}

}  // namespace
}  // namespace hm::driver
