#include "controller/IdleHandlers.h"

namespace hm::controller {

StateQueue OnSettingsSave(Ctx&, const panel::Event&) { return SMEmptyState(); }

StateQueue OnSettingsRecall(Ctx&, const panel::Event&) { return SMEmptyState(); }

StateQueue OnSettingsReset(Ctx&, const panel::Event&) { return SMEmptyState(); }

StateQueue OnHelp(Ctx&, const panel::Event&) { return SMEmptyState(); }

}  // namespace hm::controller
