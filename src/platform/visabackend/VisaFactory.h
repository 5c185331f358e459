#pragma once
// The VISA backend, chosen once at start by the environment variable HM_VISA:
//   unset or empty  the system VISA library: "libvisa.so.0", then "libvisa.so"
//   "sim"           the simulated instrument (one Zorvix, serial 0A5C0123)
//   anything else   the path of a VISA library
// A library is loaded at the first VISA call, not here. When none of the names
// can be loaded, one line goes to standard error (once per backend): the window
// only says that no instrument is connected, which does not tell a new user why.
#include <memory>
#include <string>
#include <vector>

#include "platform/system/Clock.h"
#include "platform/visa/Visa.h"

namespace hm::visa {

inline constexpr const char* kVisaBackendVariable = "HM_VISA";

// The library names tried, in order, when HM_VISA is unset.
std::vector<std::string> SystemVisaLibraryNames();

// The line written to standard error when no VISA library could be loaded: the
// names tried and that HM_VISA can name a library or "sim".
std::string LibraryMissingLine(const std::vector<std::string>& namesTried);

// `choice` is HM_VISA's value (nullptr: unset). The simulator keeps time by `clock`.
std::unique_ptr<Visa> MakeVisa(const char* choice, sys::Clock& clock);
// Reads HM_VISA from the environment.
std::unique_ptr<Visa> MakeVisa(sys::Clock& clock);

}  // namespace hm::visa
