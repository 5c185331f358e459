#include "records/ReplayPass.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "driver/SampleSpacing.h"
#include "platform/analysis/LinearFit.h"
#include "platform/system/Files.h"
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

ReplayNextBlockResult ReplayNextBlock(uint32_t block, uint32_t last, bool hold, uint32_t following) {
    if (block >= last) return {true, 0};
    return {hold, following > block && following <= last ? following : block + 1};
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

double ReplaySamplePeriod(std::span<const sys::TimeStamp> timestamps, const sys::TimeStamp& start, double spacing) {
    if (timestamps.size() < 2) return spacing;
    const ElapsedSecondsResult elapsed = ElapsedSeconds(timestamps, start);
    const std::vector<double> index(elapsed.index.begin(), elapsed.index.end());
    const double slope = analysis::LinearFitSlope(index, elapsed.seconds);
    return std::isfinite(slope) ? slope : spacing;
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

// The replay's range holds no recorded block from the block on (it ends in a gap
// of the numbers): it pauses at block 0 as after its last block. Nothing is read
// and the block shown stays, not shown again.
mainroutine::StateQueue EndOfRange(panel::Panel& p) {
    p.set(ctl::StartingBlockSlide, uint32_t{0});
    p.signal(ctl::StartingBlock, uint32_t{0});
    p.set(ctl::FileOffset, int32_t{-1});
    p.set(ctl::Hold, true);
    return {UIState::FlushSM};
}

// Neither `block` nor any later block is in the file (it was cut short or changed
// since its blocks were counted): said, and the replay pauses as at its end.
mainroutine::StateQueue NotInFile(panel::Panel& p, uint32_t block) {
    const std::string b = std::to_string(block);
    const sys::ErrorRecord absent{true, sys::kFileOtherFailure, "Block " + b + " is not in the file, nor any after it"};
    mainroutine::StateQueue states = EndOfRange(p);
    PlaybackErrorResult outcome = PlaybackError(p, absent, block, false, -1);
    states.insert(states.end(), outcome.states.begin(), outcome.states.end());
    return states;
}

// Where `block` starts, read from "File offset" when that still points at it
// (the file may have been changed or replaced since, also during the delay),
// else searched for from the file's start: a search that reads much lets the
// windows be painted, and a stop or the user's input ends it (`interrupted`).
ReplayFindResult FindBlock(mainroutine::MainContext& ctx, const std::string& path, uint32_t block, bool& interrupted) {
    panel::Panel& p = ctx.panel;
    int32_t fileOffset = p.get(ctl::FileOffset);
    if (fileOffset >= 0 && KeptPositionStale(path, fileOffset, block)) fileOffset = -1;
    interrupted = false;
    return ReplayFindBlock(
        fileOffset, block, path,
        [&] {
            interrupted = !panel::GoOnAnswering(ctx.runtime, p);
            return !interrupted;
        },
        &RecordingStoreOf(ctx).order);
}

// Block `block` read from `found` into the block controls, and the replay moved
// on to the next recorded block; gives the request, and "Hold" unless `hold`.
mainroutine::StateQueue ShowRecordedBlock(mainroutine::MainContext& ctx, const ReplayFindResult& found, uint32_t block,
                                          uint32_t last, bool hold) {
    panel::Panel& p = ctx.panel;
    const std::string serial(SelectedItem(p, ctl::SerialNo.label));
    const std::string unit(SelectedItem(p, ctl::UnitsFile.label));
    const std::vector<std::string> units = p.control(ctl::UnitsFile.label).items;

    ReplayBlock& read = RecordingStoreOf(ctx).replay;
    ReplayStep(found.error, found.path, found.position, block, units, p.get(ctl::Divisors), serial, unit, read);

    const ReplayNextBlockResult next = ReplayNextBlock(block, last, p.get(ctl::Hold), read.followingNumber);
    p.set(ctl::StartingBlockSlide, next.next);
    p.signal(ctl::StartingBlock, next.next);

    // ReplayStep always gives at least one sample.
    const sys::TimeStamp start = read.timestamps.empty() ? sys::TimeStamp{} : read.timestamps.front();
    p.set(ctl::Timestamp, start);
    p.set(ctl::BzArray, read.bz);
    p.set(ctl::ByArray, read.by);
    p.set(ctl::BxArray, read.bx);
    p.set(ctl::BArray, read.b);
    const config::ZorvixConfig config = p.get(ctl::ZorvixConfig);
    p.set(ctl::SamplePeriod, ReplaySamplePeriod(read.timestamps, start, config::SampleSpacing(config)));

    PlaybackErrorResult outcome = PlaybackError(p, read.error, block, read.questionable, read.position);
    p.set(ctl::FileOffset, outcome.fileOffset);
    p.set(ctl::Hold, next.hold || hold || outcome.hold);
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

    bool interrupted = false;
    const ReplayFindResult found = FindBlock(ctx, path, block, interrupted);
    if (interrupted) {
        if (ctx.runtime.stopRequested()) return {};
        // The press is handled at once; the next pass, with the delay already
        // waited, searches for the same block again.
        RecordingStoreOf(ctx).delayCut = RecordingStore::DelayCut{block, delay, DelayMs(delay)};
        return {UIState::FlushSM};
    }
    if (found.noneFromBlock) return NotInFile(p, block);
    // Where the file lacks the block, the next recorded one is played, within the range.
    if (found.block > std::max(block, last)) return EndOfRange(p);
    return ShowRecordedBlock(ctx, found, found.block, last, waited.hold);
}

}  // namespace hm::records
