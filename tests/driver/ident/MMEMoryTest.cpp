// MMEMory against the simulated instrument: the command texts and a file that
// takes more than one read arriving whole and byte for byte.
#include "driver/MMEMory.h"

#include <gtest/gtest.h>

#include "DriverStand.h"
#include "platform/sim/CalibrationFile.h"

namespace hm::driver {
namespace {

using testing::DriverStand;

TEST(MMEMory, DataReadsTheWholeFileUnchanged) {
    DriverStand stand;
    const MMEMoryResult r = MMEMory(stand.io, {}, "cal.dat", MMEMoryWhat::DATA, stand.resource());
    EXPECT_EQ(r.errorOut, sys::ErrorRecord{});
    EXPECT_EQ(stand.sim.messages(), std::vector<std::string>{":MMEM:DATA? \"cal.dat\";*STB?"});
    // Longer than one 1024-byte read, with NUL and every other byte value inside.
    const std::string expected = sim::CalibrationFileAnswer(stand.instrument().config());
    EXPECT_GT(expected.size(), 1024u);
    EXPECT_EQ(r.response, expected);
    EXPECT_EQ(r.dupVisaResource, stand.resource());
}

TEST(MMEMory, CatalogAsksForTheFileList) {
    DriverStand stand;
    const MMEMoryResult r = MMEMory(stand.io, {}, "ignored", MMEMoryWhat::CATalog, stand.resource());
    EXPECT_EQ(r.errorOut, sys::ErrorRecord{});
    EXPECT_NE(r.response.find("cal.dat"), std::string::npos);
    EXPECT_EQ(stand.sim.messages(), std::vector<std::string>{":MMEM?;*STB?"});
}

TEST(MMEMory, UnknownFileIsTheInstrumentsError) {
    DriverStand stand;
    const MMEMoryResult r = MMEMory(stand.io, {}, "none.dat", MMEMoryWhat::DATA, stand.resource());
    EXPECT_TRUE(r.errorOut.status);
    EXPECT_EQ(r.errorOut.code, -256);
    EXPECT_EQ(r.response, "");
}

TEST(MMEMory, IncomingErrorSendsNothing) {
    DriverStand stand;
    const MMEMoryResult r = MMEMory(stand.io, testing::SomeError(), "cal.dat", MMEMoryWhat::DATA, stand.resource());
    EXPECT_EQ(r.errorOut, testing::SomeError());
    EXPECT_EQ(r.response, "");
    EXPECT_EQ(r.dupVisaResource, stand.resource());
    EXPECT_TRUE(stand.sim.messages().empty());
}

}  // namespace
}  // namespace hm::driver
