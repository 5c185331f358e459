#pragma once
// Lets GoogleTest print states by their text.
#include <ostream>

#include "mainroutine/UIState.h"

namespace hm::mainroutine {
inline void PrintTo(UIState s, std::ostream* os) { *os << '"' << StateText(s) << '"'; }
}  // namespace hm::mainroutine
