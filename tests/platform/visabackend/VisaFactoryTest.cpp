/*
 * Checks how MakeVisa picks a backend. The value "sim" gives the simulator, while null, an empty
 * string or a file path give SystemVisa. A library that cannot be loaded makes every call return
 * kErrorLibraryNotFound and prints the missing-library line to standard error only once. The
 * simulator writes nothing to standard error and keeps no transcript. The one-argument MakeVisa
 * reads its choice from kVisaBackendVariable.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/sim/SimulatedVisa.h"
#include "platform/system/Clock.h"
#include "platform/visa/SystemVisa.h"
#include "platform/visabackend/VisaFactory.h"

namespace hm::visa {
namespace {

TEST(VisaFactory, ChoosesTheBackendFromTheVariable) {
    sys::VirtualClock clock;
    auto simulator = MakeVisa("sim", clock);
    EXPECT_NE(dynamic_cast<sim::SimulatedVisa*>(simulator.get()), nullptr);
    std::vector<std::string> found;
    // The simulator answers this search pattern with exactly one resource name, the one compared
    // on the next line.
    EXPECT_EQ(simulator->findResources("USB?*::0x2E8D::0x0A5C::?*::INSTR", found), kSuccess);
    EXPECT_EQ(found, std::vector<std::string>{"USB0::0x2E8D::0x0A5C::0A5C0123::INSTR"});

    // Null and the empty string both fall back to SystemVisa, which tries the two names from
    // SystemVisaLibraryNames in that order.
    EXPECT_NE(dynamic_cast<SystemVisa*>(MakeVisa(nullptr, clock).get()), nullptr);
    EXPECT_NE(dynamic_cast<SystemVisa*>(MakeVisa("", clock).get()), nullptr);
    EXPECT_EQ(SystemVisaLibraryNames(), (std::vector<std::string>{"libvisa.so.0", "libvisa.so"}));

    // A path that cannot be loaded still gives a SystemVisa. The failure shows only in the calls:
    // open, sessionFor and readSTB each report kErrorLibraryNotFound.
    auto path = MakeVisa("/nonexistent/libvisa.so", clock);
    ASSERT_NE(dynamic_cast<SystemVisa*>(path.get()), nullptr);
    ViSession s = 0;
    EXPECT_EQ(path->open("USB0::0x2E8D::0x0A5C::0A5C0123::INSTR", s), kErrorLibraryNotFound);
    EXPECT_EQ(path->sessionFor("USB0::0x2E8D::0x0A5C::0A5C0123::INSTR", s), kErrorLibraryNotFound);
    uint16_t stb = 0;
    EXPECT_EQ(path->readSTB(1, stb), kErrorLibraryNotFound);
}

// A new user without a VISA library is told so in the window in a few words;
// standard error says more, once, however often the search is retried.
TEST(VisaFactory, AMissingLibraryIsReportedOnceOnStandardError) {
    EXPECT_EQ(LibraryMissingLine(SystemVisaLibraryNames()),
              "handheld_meter: no VISA library could be loaded (tried libvisa.so.0, libvisa.so); set HM_VISA to the "
              "path of a VISA library, or HM_VISA=sim for the simulated probe");

    sys::VirtualClock clock;
    auto visa = MakeVisa("/nonexistent/libvisa.so", clock);
    ::testing::internal::CaptureStderr();
    std::vector<std::string> found;
    for (int retry = 0; retry < 3; ++retry)
        EXPECT_EQ(visa->findResources("USB?*::0x2E8D::0x0A5C::?*::INSTR", found), kErrorLibraryNotFound);
    ViSession s = 0;
    EXPECT_EQ(visa->open("USB0::0x2E8D::0x0A5C::0A5C0123::INSTR", s), kErrorLibraryNotFound);
    // Three searches and an open leave a single line. That line names the path given, not the
    // default library names.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), LibraryMissingLine({"/nonexistent/libvisa.so"}) + "\n");

    // The simulator loads nothing and says nothing.
    auto simulator = MakeVisa("sim", clock);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(simulator->findResources("USB?*::0x2E8D::0x0A5C::?*::INSTR", found), kSuccess);
    // Captured standard error is empty here, unlike the system backend above.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

// The program's simulated probe runs for hours: what it is sent is not kept,
// or its memory would grow with every block.
TEST(VisaFactory, TheSimulatorKeepsNoTranscript) {
    sys::VirtualClock clock;
    auto visa = MakeVisa("sim", clock);
    auto* simulator = dynamic_cast<sim::SimulatedVisa*>(visa.get());
    ASSERT_NE(simulator, nullptr);
    ViSession s = 0;
    ASSERT_EQ(visa->open(simulator->instrument().resourceName(), s), kSuccess);
    uint32_t written = 0;
    // One hundred writes still leave the transcript empty, so memory does not grow with what the
    // program sends.
    for (int i = 0; i < 100; ++i) ASSERT_EQ(visa->write(s, ":ABOR", written), kSuccess);
    EXPECT_TRUE(simulator->transcript().empty());
}

TEST(VisaFactory, ReadsTheEnvironment) {
    sys::VirtualClock clock;
    // The variable is set with overwrite, then removed right after MakeVisa so the tests that
    // follow see no leftover value.
    setenv(kVisaBackendVariable, "sim", 1);
    auto visa = MakeVisa(clock);
    unsetenv(kVisaBackendVariable);
    EXPECT_NE(dynamic_cast<sim::SimulatedVisa*>(visa.get()), nullptr);
}

}  // namespace
}  // namespace hm::visa
