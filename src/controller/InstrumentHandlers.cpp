#include "controller/IdleHandlers.h"

namespace hm::controller {

StateQueue OnSerialNo(Ctx&, const panel::Event&) { return SMEmptyState(); }

StateQueue OnSetupMeasure(Ctx&, const panel::Event&) { return SMEmptyState(); }

StateQueue OnSetupAlarm(Ctx&, const panel::Event&) { return SMEmptyState(); }

}  // namespace hm::controller
