#pragma once
// The stored running maxima of the numeric displays.
#include "mainroutine/MainContext.h"

namespace hm::measure {

// Clears the stored maxima of the three running-maximum routines.
void ResetMaxValues(mainroutine::MainContext& ctx);

}  // namespace hm::measure
