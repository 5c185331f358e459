#include "controller/IdleHandlers.h"

namespace hm::controller {

StateQueue OnSetRecordFile(Ctx&, const panel::Event&) { return SMEmptyState(); }

StateQueue OnRecordComment(Ctx&, const panel::Event&) { return SMEmptyState(); }

StateQueue OnRecord(Ctx&, const panel::Event&) { return SMEmptyState(); }

StateQueue OnStartingBlockSlide(Ctx&, const panel::Event&) { return SMEmptyState(); }

StateQueue OnStartingBlock(Ctx&, const panel::Event&) { return SMEmptyState(); }

StateQueue OnEndingBlockSlide(Ctx&, const panel::Event&) { return SMEmptyState(); }

StateQueue OnEndingBlock(Ctx&, const panel::Event&) { return SMEmptyState(); }

StateQueue OnPlaybackDelay(Ctx&, const panel::Event&) { return SMEmptyState(); }

StateQueue OnReview(Ctx&, const panel::Event&) { return SMEmptyState(); }

}  // namespace hm::controller
