#include <algorithm>
#include <utility>

#include "controller/IdleHandlers.h"
#include "measure/RunningMaxima.h"
#include "platform/panel/Value.h"
#include "records/RecordingButtons.h"
#include "records/SelectRecordFile.h"
#include "records/SettingsValues.h"
#include "screen/HoldButton.h"
#include "screen/MainPanelControls.h"

namespace hm::controller {

namespace ctl = screen::ctl;

namespace {

// The event's value of a 32-bit block control; the panel's own type, so a
// foreign value reads as 0.
uint32_t BlockValue(const panel::Value& v) {
    const uint32_t* block = panel::ValueAs<uint32_t>(v);
    return block ? *block : 0;
}

bool BoolValue(const panel::Value& v) {
    const bool* b = panel::ValueAs<bool>(v);
    return b != nullptr && *b;
}

// `x` within the closed range between `a` and `b`, whichever is smaller being
// the lower end.
uint32_t Coerce(uint32_t x, uint32_t a, uint32_t b) { return std::clamp(x, std::min(a, b), std::max(a, b)); }

// The last recorded block: "Cur. Block" - 1, or 0 before the first.
uint32_t LastRecordedBlock(const panel::Panel& p) {
    const uint32_t next = p.get(ctl::CurBlock);
    return next == 0 ? 0 : next - 1;
}

uint32_t StartWithin(const panel::Panel& p, const panel::Event& e) {
    return Coerce(BlockValue(e.newValue), 0, p.get(ctl::EndingBlockSlide));
}

uint32_t EndWithin(const panel::Panel& p, const panel::Event& e) {
    return Coerce(BlockValue(e.newValue), p.get(ctl::StartingBlockSlide), LastRecordedBlock(p));
}

}  // namespace

StateQueue OnSetRecordFile(Ctx& ctx, const panel::Event& e) {
    return records::SelectRecordFile(ctx, panel::NewBoolValue(e));
}

StateQueue OnRecordComment(Ctx& ctx, const panel::Event& e) {
    panel::Panel& p = ctx.panel;
    config::UIFConfig uif = p.get(ctl::UIFConfig);
    const std::string* text = panel::ValueAs<std::string>(e.newValue);
    uif.RecordComment = records::BoundedRecordComment(text ? *text : std::string());
    p.set(ctl::UIFConfig, uif);
    if (text == nullptr || uif.RecordComment.size() == text->size()) return SMEmptyState();
    // A longer comment would make every "Record" fail: the entry shows what is kept.
    p.set(ctl::RecordComment, uif.RecordComment);
    p.set(ctl::Message, std::string(records::kCommentCutText));
    return {UIState::Message};
}

StateQueue OnRecord(Ctx& ctx, const panel::Event& e) {
    const uint32_t tick = ctx.runtime.clock().tickMs();
    const bool accepted = screen::PressAccepted(tick, ctx.panel.get(ctl::Debounce), records::kRecordDebounceMs);
    records::RecordSwitch r = records::RecordButton(ctx, accepted, tick, BoolValue(e.oldValue), BoolValue(e.newValue));
    ctx.panel.set(ctl::Record, r.value);
    return std::move(r.states);
}

StateQueue OnStartingBlockSlide(Ctx& ctx, const panel::Event& e) {
    panel::Panel& p = ctx.panel;
    p.set(ctl::FileOffset, int32_t{-1});
    const uint32_t start = StartWithin(p, e);
    p.signal(ctl::StartingBlock, start);
    p.set(ctl::StartingBlockSlide, start);
    return {UIState::ClearPlot};
}

StateQueue OnStartingBlock(Ctx& ctx, const panel::Event& e) {
    panel::Panel& p = ctx.panel;
    const uint32_t start = StartWithin(p, e);
    // The replay writes the block it goes on to here and into the slide, and keeps
    // where that block starts in "File offset": the next pass reads on from there.
    // Any other block, typed by the user, is searched for from the file's start.
    if (start != p.get(ctl::StartingBlockSlide)) p.set(ctl::FileOffset, int32_t{-1});
    p.set(ctl::StartingBlockSlide, start);
    p.set(ctl::StartingBlock, start);
    return SMEmptyState();
}

StateQueue OnEndingBlockSlide(Ctx& ctx, const panel::Event& e) {
    panel::Panel& p = ctx.panel;
    const uint32_t end = EndWithin(p, e);
    p.signal(ctl::EndingBlock, end);
    p.set(ctl::EndingBlockSlide, end);
    return SMEmptyState();
}

StateQueue OnEndingBlock(Ctx& ctx, const panel::Event& e) {
    panel::Panel& p = ctx.panel;
    const uint32_t end = EndWithin(p, e);
    p.set(ctl::EndingBlockSlide, end);
    p.set(ctl::EndingBlock, end);
    return SMEmptyState();
}

StateQueue OnPlaybackDelay(Ctx& ctx, const panel::Event& e) {
    config::UIFConfig uif = ctx.panel.get(ctl::UIFConfig);
    const uint8_t* delay = panel::ValueAs<uint8_t>(e.newValue);
    if (delay) uif.PlaybackDelay = *delay;
    ctx.panel.set(ctl::UIFConfig, uif);
    return SMEmptyState();
}

StateQueue OnReview(Ctx& ctx, const panel::Event& e) {
    const uint32_t tick = ctx.runtime.clock().tickMs();
    const bool accepted = screen::PressAccepted(tick, ctx.panel.get(ctl::Debounce), records::kReviewDebounceMs);
    // An accepted press clears the raw display's running maxima (the array
    // routine called with every switch off); the other displays keep theirs.
    if (records::ReviewButton(ctx, accepted, tick, BoolValue(e.oldValue), BoolValue(e.newValue)))
        measure::Max_B_ValuesArray(measure::RunningMaximaOf(ctx).array, {});
    return {UIState::ClearPlot};
}

}  // namespace hm::controller
