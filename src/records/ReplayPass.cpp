#include "records/ReplayPass.h"

#include <cmath>
#include <string>
#include <vector>

#include "platform/analysis/LinearFit.h"
#include "records/BlockTime.h"
#include "records/PanelViews.h"
#include "records/RecordingStore.h"
#include "records/ReplayRead.h"
#include "screen/MainPanelControls.h"

namespace hm::records {

using mainroutine::UIState;
namespace ctl = screen::ctl;

namespace {

uint32_t DelayMs(uint8_t delay) {
    switch (delay) {
        case kDelay100ms: return 100;
        case kDelay1s: return 1000;
        case kDelay3s: return 3000;
        default: return 0;
    }
}

}  // namespace

ReplayNextBlockResult ReplayNextBlock(bool more, uint32_t block, bool hold) {
    if (more) return {hold, block + 1};
    return {true, 0};
}

PlaybackDelayResult PlaybackDelay(mainroutine::MainContext& ctx, uint8_t delay, uint32_t alreadyWaitedMs) {
    if (delay != kDelay0s && delay != kDelay100ms && delay != kDelay1s && delay != kDelay3s) return {true};
    const uint32_t ms = DelayMs(delay);
    if (ms > alreadyWaitedMs) {
        const panel::WaitEnd end =
            panel::WaitInSlices(ctx.runtime, ms - alreadyWaitedMs, &ctx.panel, panel::kInputSliceMs);
        if (end != panel::WaitEnd::Waited) return {false, end};
    }
    return {ctx.panel.get(ctl::Hold)};
}

mainroutine::StateQueue ReviewWarning(panel::Panel& p, bool questionable) {
    if (!questionable) return {};
    p.set(ctl::Message, std::string(kReviewWarningText));
    return {UIState::Message};
}

PlaybackErrorResult PlaybackError(panel::Panel& p, const sys::ErrorRecord& error, uint32_t block, bool questionable,
                                  int32_t position) {
    if (error.status) {
        p.set(ctl::Message, "Playback error on block " + std::to_string(block) + ":\n\n" + error.source);
        return {true, -1, {UIState::Message}};
    }
    const bool hold = p.get(ctl::Hold);
    return {hold, position, ReviewWarning(p, questionable)};
}

double ReplaySamplePeriod(std::span<const sys::TimeStamp> timestamps, const sys::TimeStamp& start, double trigPeriod) {
    if (timestamps.size() < 2) return trigPeriod;
    const ElapsedSecondsResult elapsed = ElapsedSeconds(timestamps, start);
    const std::vector<double> index(elapsed.index.begin(), elapsed.index.end());
    const double slope = analysis::LinearFitSlope(index, elapsed.seconds);
    return std::isfinite(slope) ? slope : trigPeriod;
}

namespace {

// The playback delay before `block`: the whole of it, or the rest of one that
// the user's input cut short before this block. Cut short again, it is kept
// for the next pass.
PlaybackDelayResult DelayBefore(mainroutine::MainContext& ctx, uint32_t block, uint8_t delay) {
    std::optional<RecordingStore::DelayCut>& cut = RecordingStoreOf(ctx).delayCut;
    const uint32_t already = cut && cut->block == block && cut->delay == delay ? cut->waitedMs : 0;
    cut.reset();
    const uint32_t began = ctx.runtime.clock().tickMs();
    const PlaybackDelayResult waited = PlaybackDelay(ctx, delay, already);
    if (waited.end == panel::WaitEnd::Input)
        cut = RecordingStore::DelayCut{block, delay, already + sys::TicksSince(ctx.runtime.clock().tickMs(), began)};
    return waited;
}

// Block `block` read from `path` (from `fileOffset` when that still points at
// it) into the block controls; gives the request, and "Hold" unless `hold`.
mainroutine::StateQueue ShowRecordedBlock(mainroutine::MainContext& ctx, const std::string& path, uint32_t block,
                                          int32_t fileOffset, bool hold) {
    panel::Panel& p = ctx.panel;
    // The position the pass before kept is used only while it still points at this
    // block's first line (the file may have been changed or replaced since, also
    // during the delay); otherwise the block is searched for from the file's start.
    if (fileOffset >= 0 && KeptPositionStale(path, fileOffset, block)) fileOffset = -1;
    const std::string serial(SelectedItem(p, ctl::SerialNo.label));
    const std::string unit(SelectedItem(p, ctl::UnitsFile.label));
    const std::vector<std::string> units = p.control(ctl::UnitsFile.label).items;

    const ReplayFindResult found = ReplayFindBlock(fileOffset, block, path);
    ReplayBlock& read = RecordingStoreOf(ctx).replay;
    ReplayStep(found.error, found.path, found.position, block, units, p.get(ctl::Divisors), serial, unit, read);

    // ReplayStep always gives at least one sample.
    const sys::TimeStamp start = read.timestamps.empty() ? sys::TimeStamp{} : read.timestamps.front();
    p.set(ctl::Timestamp, start);
    p.set(ctl::BzArray, read.bz);
    p.set(ctl::ByArray, read.by);
    p.set(ctl::BxArray, read.bx);
    p.set(ctl::BArray, read.b);
    const config::ZorvixConfig config = p.get(ctl::ZorvixConfig);
    p.set(ctl::SamplePeriod, ReplaySamplePeriod(read.timestamps, start, config.TrigPeriod));

    PlaybackErrorResult outcome = PlaybackError(p, read.error, block, read.questionable, read.position);
    p.set(ctl::FileOffset, outcome.fileOffset);
    p.set(ctl::Hold, hold || outcome.hold);
    return std::move(outcome.states);
}

}  // namespace

mainroutine::StateQueue ReplayRecordedBlock(mainroutine::MainContext& ctx) {
    panel::Panel& p = ctx.panel;
    const uint32_t block = p.get(ctl::StartingBlockSlide);
    const std::string path = p.get(ctl::RecordFile);
    const uint8_t delay = p.get(ctl::PlaybackDelay);
    const uint32_t last = p.get(ctl::EndingBlockSlide);

    // The delay comes first, so that a press during it leaves the replay where
    // it is: the press is handled at once, and the next pass waits the rest of
    // the delay before this same block.
    const PlaybackDelayResult waited = DelayBefore(ctx, block, delay);
    if (waited.end == panel::WaitEnd::Stopped) return {};  // the main loop ends at its next check
    if (waited.end == panel::WaitEnd::Input) return {UIState::FlushSM};

    const ReplayNextBlockResult next = ReplayNextBlock(block < last, block, p.get(ctl::Hold));
    p.set(ctl::StartingBlockSlide, next.next);
    const int32_t fileOffset = p.get(ctl::FileOffset);
    p.signal(ctl::StartingBlock, next.next);
    return ShowRecordedBlock(ctx, path, block, fileOffset, next.hold || waited.hold);
}

}  // namespace hm::records
