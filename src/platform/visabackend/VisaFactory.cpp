#include "platform/visabackend/VisaFactory.h"

#include <cstdlib>
#include <string_view>

#include "platform/sim/SimulatedVisa.h"
#include "platform/visa/SystemVisa.h"

namespace hm::visa {

std::vector<std::string> SystemVisaLibraryNames() { return {"libvisa.so.0", "libvisa.so"}; }

std::unique_ptr<Visa> MakeVisa(const char* choice, sys::Clock& clock) {
    const std::string_view value = choice ? choice : "";
    if (value.empty()) return std::make_unique<SystemVisa>(SystemVisaLibraryNames());
    if (value == "sim") return std::make_unique<sim::SimulatedVisa>(clock);
    return std::make_unique<SystemVisa>(std::vector<std::string>{std::string(value)});
}

std::unique_ptr<Visa> MakeVisa(sys::Clock& clock) { return MakeVisa(std::getenv(kVisaBackendVariable), clock); }

}  // namespace hm::visa
