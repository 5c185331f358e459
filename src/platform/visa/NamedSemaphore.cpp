#include "platform/visa/NamedSemaphore.h"

#include "platform/panel/Runtime.h"

namespace hm::visa {

namespace {
// Codes of the run-time's semaphore routines.
constexpr int32_t kSemaphoreTimeout = 1500;  // time-out while waiting for a unit
constexpr int32_t kSemaphoreStopped = 1501;  // the application stopped during the wait
constexpr int32_t kSemaphoreUnknown = 1502;  // release of a semaphore that was never obtained
constexpr uint32_t kSliceMs = 1;
}  // namespace

sys::ErrorRecord SemaphoreRegistry::acquire(const std::string& name, int32_t size, int32_t timeoutMs,
                                            const sys::ErrorRecord& errorIn) {
    if (errorIn.status) return errorIn;
    auto [it, created] = semaphores_.try_emplace(name, Semaphore{size < 1 ? 1 : size, size < 1 ? 1 : size});
    Semaphore& s = it->second;
    sys::Clock& clock = runtime_.clock();
    const uint32_t start = clock.tickMs();
    while (s.free <= 0) {
        // One thread: a holder can only give the unit back from code that runs
        // while this wait pumps, so keep the windows alive and look again.
        runtime_.pump();
        if (runtime_.stopRequested()) return sys::ErrorRecord{true, kSemaphoreStopped, "Acquire Semaphore " + name};
        if (timeoutMs >= 0 && sys::TicksSince(clock.tickMs(), start) >= static_cast<uint32_t>(timeoutMs))
            return sys::ErrorRecord{true, kSemaphoreTimeout, "Acquire Semaphore " + name};
        clock.sleepMs(kSliceMs);
    }
    --s.free;
    return {};
}

sys::ErrorRecord SemaphoreRegistry::release(const std::string& name, const sys::ErrorRecord& errorIn) {
    if (errorIn.status) return errorIn;
    auto it = semaphores_.find(name);
    if (it == semaphores_.end()) return sys::ErrorRecord{true, kSemaphoreUnknown, "Release Semaphore " + name};
    if (it->second.free < it->second.size) ++it->second.free;
    return {};
}

int32_t SemaphoreRegistry::available(const std::string& name) const {
    auto it = semaphores_.find(name);
    return it == semaphores_.end() ? -1 : it->second.free;
}

}  // namespace hm::visa
