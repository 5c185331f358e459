// The system-library backend itself: loading by HM_VISA, the codes for a missing
// library or entry, and what it gives back when destroyed.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TransferBench.h"
#include "driver/Enumerate.h"
#include "driver/VisaServices.h"
#include "driver/WriteAndRead.h"
#include "platform/visa/SystemVisa.h"

namespace hm::test {
namespace {

using sys::ErrorRecord;

// The bench's parts without a backend. The logging target does not reuse sessions, so every open
// through the test library gets a new simulator session.
struct Stand {
    sys::VirtualClock clock;
    sys::HeadlessServices services;
    panel::Runtime runtime{clock, services};
    visa::SemaphoreRegistry semaphores{runtime};
    sim::SimulatedVisa sim{clock};
    LoggingVisa target{sim, false};
};

// HM_VISA points at a library that cannot be loaded. Each routine reports library-not-found under
// its own source. WriteAndRead fails at VisaLock, its first VISA step.
TEST(SystemLibrary, PathThatDoesNotExistGivesLibraryMissingForEveryOperation) {
    Stand s;
    ScopedVisaVariable variable("/nonexistent/libvisa.so");
    auto visa = visa::MakeVisa(s.clock);
    driver::DriverIo io{*visa, s.semaphores, s.runtime};
    const std::string name = "USB0::0x2E8D::0x0A5C::0A5C0123::INSTR";

    EXPECT_EQ(driver::VisaFindResource(io, {}, "USB?*").errorOut,
              (ErrorRecord{true, visa::kErrorLibraryNotFound, "VisaFindResource"}));
    EXPECT_EQ(driver::VisaOpen(io, {}, name).errorOut, (ErrorRecord{true, visa::kErrorLibraryNotFound, "VisaOpen"}));
    EXPECT_EQ(driver::WriteAndRead(io, 1024, 10000, {}, "*IDN?", name).errorOut,
              (ErrorRecord{true, visa::kErrorLibraryNotFound, "VisaLock"}));
    // Enumerate reports the same code and lists nothing.
    auto e = driver::Enumerate(io, {});
    EXPECT_EQ(e.errorOut.code, visa::kErrorLibraryNotFound);
    EXPECT_TRUE(e.serialNumbers.empty());
}

// This library loads with dlopen but lacks the resource manager. The backend treats that as no
// library and stays unloaded.
TEST(SystemLibrary, LibraryWithoutTheResourceManagerCountsAsMissing) {
    Stand s;
    FakeLibrary library(HM_FAKE_VISA_NORM);
    ASSERT_TRUE(library.loaded());
    library.install(&s.target);
    visa::SystemVisa visa({HM_FAKE_VISA_NORM});
    std::vector<std::string> found;
    EXPECT_EQ(visa.findResources("USB?*", found), visa::kErrorLibraryNotFound);
    EXPECT_FALSE(visa.loaded());
}

// This library lacks only the trigger entry. VisaTrig gets not-supported while open, write and
// read still work.
TEST(SystemLibrary, MissingEntryOfOneOperationFailsOnlyThatOperation) {
    Stand s;
    FakeLibrary library(HM_FAKE_VISA_NOTRIGGER);
    ASSERT_TRUE(library.loaded());
    library.install(&s.target);
    visa::SystemVisa visa({HM_FAKE_VISA_NOTRIGGER});
    driver::DriverIo io{visa, s.semaphores, s.runtime};
    const std::string name = s.sim.instrument().resourceName();

    ASSERT_FALSE(driver::VisaOpen(io, {}, name).errorOut.status);
    EXPECT_EQ(driver::VisaTrig(io, {}, name).errorOut, (ErrorRecord{true, visa::kErrorNotSupported, "VisaTrig"}));
    EXPECT_FALSE(driver::WriteAndRead(io, 1024, 10000, {}, "*IDN?", name).errorOut.status);
}

// Constructing the backend loads nothing and opens no resource manager. The first call tries the
// names in order, so the nonexistent first path is skipped and the second one is loaded.
TEST(SystemLibrary, LibraryIsLoadedAtTheFirstCallNotBefore) {
    Stand s;
    FakeLibrary library(HM_FAKE_VISA_FULL);
    library.install(&s.target);
    visa::SystemVisa visa({"/nonexistent/first.so", HM_FAKE_VISA_FULL});
    EXPECT_FALSE(visa.loaded());
    EXPECT_FALSE(library.resourceManagerOpen());
    std::vector<std::string> found;
    EXPECT_EQ(visa.findResources("USB?*::INSTR", found), visa::kSuccess);  // the second name loads
    EXPECT_TRUE(visa.loaded());
    EXPECT_TRUE(library.resourceManagerOpen());
    EXPECT_EQ(found, std::vector<std::string>{s.sim.instrument().resourceName()});
}

// Leaving the scope destroys the backend, which must close its open session and then the resource
// manager.
TEST(SystemLibrary, DestructionClosesSessionsAndTheResourceManager) {
    Stand s;
    FakeLibrary library(HM_FAKE_VISA_FULL);
    library.install(&s.target);
    {
        visa::SystemVisa visa({HM_FAKE_VISA_FULL});
        visa::ViSession session = 0;
        ASSERT_EQ(visa.open(s.sim.instrument().resourceName(), session), visa::kSuccess);
        EXPECT_EQ(s.sim.openSessionCount(), 1u);
        EXPECT_TRUE(library.resourceManagerOpen());
    }
    EXPECT_EQ(s.sim.openSessionCount(), 0u);
    EXPECT_FALSE(library.resourceManagerOpen());
}

TEST(SystemLibrary, ReopenAfterReplugDoesNotReuseTheLostSession) {
    // No call failed between unplugging and plugging in again, so only the
    // open itself can notice that the old session is gone.
    Stand s;
    FakeLibrary library(HM_FAKE_VISA_FULL);
    library.install(&s.target);
    visa::SystemVisa visa({HM_FAKE_VISA_FULL});
    const std::string name = s.sim.instrument().resourceName();
    visa::ViSession first = 0, second = 0;
    ASSERT_EQ(visa.open(name, first), visa::kSuccess);
    // Unplugging and replugging with no call in between leaves the first session handle still
    // recorded by the backend.
    s.sim.unplug(s.sim.instrument().config().serial);
    s.sim.plug(s.sim.instrument().config().serial);
    // The open must notice that the old handle is dead and get a new one; the readSTB then shows
    // the new session works.
    ASSERT_EQ(visa.open(name, second), visa::kSuccess);
    EXPECT_NE(first, second);
    uint16_t stb = 0;
    EXPECT_EQ(visa.readSTB(second, stb), visa::kSuccess);
}

}  // namespace
}  // namespace hm::test
