#pragma once
// Named semaphores, found by name: the first obtain creates one with its size,
// later obtains find it. Acquiring waits cooperatively: it pumps the windows but
// runs no application handler.
#include <cstdint>
#include <map>
#include <string>

#include "platform/system/ErrorRecord.h"

namespace hm::panel {
class Runtime;
}

namespace hm::visa {

class SemaphoreRegistry {
  public:
    explicit SemaphoreRegistry(panel::Runtime& runtime) : runtime_(runtime) {}

    // Acquires one unit of the semaphore `name` (created with `size` units when new).
    // A negative time-out waits without limit; the wait ends with an error when the
    // application stops.
    sys::ErrorRecord acquire(const std::string& name, int32_t size, int32_t timeoutMs, const sys::ErrorRecord& errorIn);
    sys::ErrorRecord release(const std::string& name, const sys::ErrorRecord& errorIn);
    // Units free now (-1 when the semaphore does not exist).
    int32_t available(const std::string& name) const;

  private:
    struct Semaphore {
        int32_t size = 1;
        int32_t free = 1;
    };
    panel::Runtime& runtime_;
    std::map<std::string, Semaphore> semaphores_;
};

}  // namespace hm::visa
