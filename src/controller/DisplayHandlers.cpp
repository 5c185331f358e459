#include "controller/IdleHandlers.h"

namespace hm::controller {

StateQueue OnTabControl(Ctx&, const panel::Event&) { return SMEmptyState(); }

StateQueue OnHoldButton(Ctx&, const panel::Event&) { return SMEmptyState(); }

StateQueue OnUnits(Ctx&, const panel::Event&) { return SMEmptyState(); }

StateQueue OnDisplayType(Ctx&, const panel::Event&) { return SMEmptyState(); }

StateQueue OnRefAxis3D(Ctx&, const panel::Event&) { return SMEmptyState(); }

StateQueue OnTargetFrequency(Ctx&, const panel::Event&) { return SMEmptyState(); }

StateQueue OnPlotEnable(Ctx&, const panel::Event&) { return SMEmptyState(); }

StateQueue OnRange(Ctx&, const panel::Event&) { return SMEmptyState(); }

StateQueue OnOffset(Ctx&, const panel::Event&) { return SMEmptyState(); }

}  // namespace hm::controller
