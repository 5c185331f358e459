/*
 * Answers a stop event by issuing a stop request carrying the event's new boolean value.
 */
#include "controller/IdleHandlers.h"
#include "records/StopRequest.h"

namespace hm::controller {

StateQueue OnStop(Ctx& ctx, const panel::Event& e) { return records::StopRequest(ctx, panel::NewBoolValue(e)); }

}  // namespace hm::controller
