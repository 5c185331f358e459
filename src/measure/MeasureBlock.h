#pragma once
// One pass of "UI: Measure": start the block (or let a continuous measurement
// run), the bus-trigger dialog for the bus source, the fetch (which waits as
// long as the block takes, plus the time-out), the status code
// into "Code T-1" and the rate lamps, the rotation correction and B, and the
// whole block left in the main panel's block controls.
#include "driver/WaitForBusTrigger.h"
#include "mainroutine/MainContext.h"
#include "mainroutine/UIState.h"

namespace hm::measure {

// Gives, in this order: "UI: Record" while "Record" is on; "UI: Flush SM",
// "UI: Zorvix Error" after an error, else "UI: Full screen" after the
// bus-trigger dialog; "UI: OverRange" when this block's status code or the
// previous one is 205. `showHelpPage` is the bus-trigger dialog's help. A stop
// while the block or its answer is awaited ends the pass at once with nothing
// asked for; so does the user's input (but not after the bus-trigger dialog),
// with [ "UI: Flush SM" ]: the next pass waits for the rest of the same block,
// with no second ":INIT" while nothing has touched the probe, and awaits the
// answer of a query already written without writing it again; "Hold" is set
// only once a block has come in.
mainroutine::StateQueue MeasureBlock(mainroutine::MainContext& ctx, const driver::ShowHelpPage& showHelpPage);

}  // namespace hm::measure
