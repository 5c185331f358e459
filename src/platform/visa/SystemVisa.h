#pragma once
// The VISA backend over a VISA library on the system, opened with dlopen at the
// first VISA call (not at construction), so that a machine without a library
// still starts and reports the library-missing code on each call. A missing
// library (or its resource-manager entry) gives kErrorLibraryNotFound; a missing
// entry of one operation gives kErrorNotSupported for that operation only.
// Destruction closes the sessions still open and the resource manager and
// unloads the library.
#include <functional>
#include <string>
#include <vector>

#include "platform/visa/SessionRegistry.h"
#include "platform/visa/Visa.h"
#include "platform/visa/VisaCFunctions.h"

namespace hm::visa {

class SystemVisa final : public Visa {
  public:
    // Told, with the names tried, the first time no library could be loaded.
    using LibraryMissingReport = std::function<void(const std::vector<std::string>& namesTried)>;

    // The library names are tried in order; the first that loads is used.
    explicit SystemVisa(std::vector<std::string> libraryNames, LibraryMissingReport onLibraryMissing = {});
    ~SystemVisa() override;
    SystemVisa(const SystemVisa&) = delete;
    SystemVisa& operator=(const SystemVisa&) = delete;

    ViStatus findResources(const std::string& expression, std::vector<std::string>& found) override;
    ViStatus open(const std::string& resourceName, ViSession& session) override;
    ViStatus close(ViSession session) override;
    ViStatus write(ViSession session, const std::string& bytes, uint32_t& written) override;
    ViStatus read(ViSession session, uint32_t count, std::string& out) override;
    ViStatus readSTB(ViSession session, uint16_t& statusByte) override;
    ViStatus clear(ViSession session) override;
    ViStatus assertTrigger(ViSession session) override;
    ViStatus lock(ViSession session) override;
    ViStatus unlock(ViSession session) override;
    ViStatus setTimeout(ViSession session, uint32_t milliseconds) override;
    ViStatus getTimeout(ViSession session, uint32_t& milliseconds) override;
    ViStatus sessionFor(const std::string& resourceName, ViSession& session) override;

    bool loaded() const { return handle_ != nullptr; }

  private:
    struct Entries {
        c::ViOpenDefaultRMFn openDefaultRM = nullptr;
        c::ViFindRsrcFn findRsrc = nullptr;
        c::ViFindNextFn findNext = nullptr;
        c::ViOpenFn open = nullptr;
        c::ViCloseFn close = nullptr;
        c::ViWriteFn write = nullptr;
        c::ViReadFn read = nullptr;
        c::ViReadSTBFn readSTB = nullptr;
        c::ViClearFn clear = nullptr;
        c::ViAssertTriggerFn assertTrigger = nullptr;
        c::ViLockFn lock = nullptr;
        c::ViUnlockFn unlock = nullptr;
        c::ViSetAttributeFn setAttribute = nullptr;
        c::ViGetAttributeFn getAttribute = nullptr;
    };

    // Loads the library and opens the resource manager when not yet done.
    ViStatus ensureLoaded();
    ViStatus tryLoad();
    void unload();
    // The library's status for one session; a lost connection is remembered so
    // that an open never hands that session out again.
    ViStatus noteSession(ViSession session, ViStatus status);

    std::vector<std::string> libraryNames_;
    LibraryMissingReport onLibraryMissing_;
    bool missingReported_ = false;
    void* handle_ = nullptr;
    Entries fn_;
    c::ViSession resourceManager_ = 0;
    SessionRegistry registry_;
};

}  // namespace hm::visa
