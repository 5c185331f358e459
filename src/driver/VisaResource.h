#pragma once
// What every driver routine needs besides its own inputs: the VISA backend and
// the run-time whose pump keeps the windows alive while an exchange waits.
#include <string>

namespace hm::visa {
class Visa;
class SemaphoreRegistry;
}  // namespace hm::visa
namespace hm::panel {
class Runtime;
}

namespace hm::driver {

// "VISA resource": the instrument's resource name. The session behind it is
// found in the VISA layer's session registry.
using VisaResource = std::string;

struct DriverIo {
    visa::Visa& visa;
    visa::SemaphoreRegistry& semaphores;
    panel::Runtime& runtime;
};

}  // namespace hm::driver
