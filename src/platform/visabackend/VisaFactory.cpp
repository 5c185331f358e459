/*
 * Turns the value of HM_VISA into a backend. An empty or unset value gives the system library,
 * tried first as "libvisa.so.0" and then as "libvisa.so". "sim" gives the simulator with its
 * transcript off. Any other value is the one library path tried. Each system backend gets a
 * reporter that writes the missing-library line to standard error.
 */
#include "platform/visabackend/VisaFactory.h"

#include <cstdlib>
#include <iostream>
#include <string_view>

#include "platform/sim/SimulatedVisa.h"
#include "platform/visa/SystemVisa.h"

namespace hm::visa {

std::vector<std::string> SystemVisaLibraryNames() { return {"libvisa.so.0", "libvisa.so"}; }

std::string LibraryMissingLine(const std::vector<std::string>& namesTried) {
    std::string names;
    // The names are joined with ", " and nothing comes before the first: the default names give
    // "libvisa.so.0, libvisa.so".
    for (const std::string& name : namesTried) names += (names.empty() ? "" : ", ") + name;
    return std::string("handheld_meter: no VISA library could be loaded (tried ") + names + "); set " +
           kVisaBackendVariable + " to the path of a VISA library, or " + kVisaBackendVariable +
           "=sim for the simulated probe";
}

namespace {

void WriteLibraryMissingLine(const std::vector<std::string>& namesTried) {
    std::cerr << LibraryMissingLine(namesTried) << std::endl;
}

}  // namespace

std::unique_ptr<Visa> MakeVisa(const char* choice, sys::Clock& clock) {
    // A null value counts as unset, so it is handled like an empty one.
    const std::string_view value = choice ? choice : "";
    if (value.empty()) return std::make_unique<SystemVisa>(SystemVisaLibraryNames(), WriteLibraryMissingLine);
    if (value == "sim") {
        auto simulator = std::make_unique<sim::SimulatedVisa>(clock);
        simulator->keepTranscript(false);  // the program never reads it; it would grow without end
        return simulator;
    }
    // The whole value is the only name tried, with no fallback to the default names.
    return std::make_unique<SystemVisa>(std::vector<std::string>{std::string(value)}, WriteLibraryMissingLine);
}

std::unique_ptr<Visa> MakeVisa(sys::Clock& clock) { return MakeVisa(std::getenv(kVisaBackendVariable), clock); }

}  // namespace hm::visa
