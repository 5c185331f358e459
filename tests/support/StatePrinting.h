#pragma once
// Lets GoogleTest print states by their text.
#include <ostream>

#include "controller/UIState.h"

namespace hm::controller {
inline void PrintTo(UIState s, std::ostream* os) { *os << '"' << StateText(s) << '"'; }
}  // namespace hm::controller
