/*
 * Runs one block measurement, given the bus-trigger help, and passes on the states it asks for.
 */
#include "controller/BusTriggerHelp.h"
#include "controller/StateCases.h"
#include "measure/MeasureBlock.h"

namespace hm::controller {

StateQueue UIMeasure(Ctx& ctx) { return measure::MeasureBlock(ctx, BusTriggerHelp(ctx)); }

}  // namespace hm::controller
