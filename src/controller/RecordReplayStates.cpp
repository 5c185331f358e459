/*
 * Record and replay cases; each hands one pass to the records code and returns the states that
 * pass asks for.
 */
#include "controller/StateCases.h"
#include "records/RecordPass.h"
#include "records/ReplayPass.h"

namespace hm::controller {

StateQueue UIRecord(Ctx& ctx) { return records::RecordMeasuredBlock(ctx); }

StateQueue UIReplay(Ctx& ctx) { return records::ReplayRecordedBlock(ctx); }

}  // namespace hm::controller
