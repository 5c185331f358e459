#pragma once
// "UI: Replay": one recorded block played into the block controls, the replay
// position advanced, the playback delay waited, and "Hold" set where the replay
// pauses. The reading itself is ReplayRead.h's.
#include <cstdint>
#include <span>
#include <string_view>

#include "mainroutine/MainContext.h"
#include "mainroutine/UIState.h"
#include "platform/panel/SlicedWait.h"
#include "platform/system/ErrorRecord.h"
#include "platform/system/TimeStamp.h"

namespace hm::records {

// "Playback Delay" items.
enum PlaybackDelayItem : uint8_t { kDelay0s = 0, kDelay100ms = 1, kDelay1s = 2, kDelay3s = 3, kDelayHold = 4 };

// The warning for questionable review data, exactly as shown (292 characters).
inline constexpr std::string_view kReviewWarningText =
    "WARNING:\nQuestionable review data, for one of these reasons:\n- Recording file is empty;\n- Recorded serial "
    "number is not current probe;\n- Recorded units not supported by current probe;\n- Recorded units are ADC, and "
    "current units are not; or\n- Current units are ADC, and recorded units are not.";

struct ReplayNextBlockResult {
    bool hold = false;  // holdA
    uint32_t next = 0;
};
// More blocks after `block` (it lies below `last`): the next one and `hold` as
// it is; otherwise block 0 and hold, so the last block is still played and the
// replay pauses after it. The next one is `following`, the number of the line
// after the block's lines, where it lies above `block` and at most `last` (the
// numbers skip ahead there: a gap is passed over in one step); otherwise
// `block` + 1.
ReplayNextBlockResult ReplayNextBlock(uint32_t block, uint32_t last, bool hold, uint32_t following);

// The wait of "Playback Delay" (0, 100, 1000 or 3000 ms less `alreadyWaitedMs`,
// in slices that keep the windows responsive), then "Hold" as it is; "Hold" and
// any other value: true at once. A stop ends the wait at once (Stopped), and so
// does the user's input to the main panel (Input, within 50 ms of the press).
struct PlaybackDelayResult {
    bool hold = false;  // holdB
    panel::WaitEnd end = panel::WaitEnd::Waited;
};
PlaybackDelayResult PlaybackDelay(mainroutine::MainContext& ctx, uint8_t delay, uint32_t alreadyWaitedMs = 0);

// Questionable data: "Message" := the warning and [ "UI: Message" ]; else [].
mainroutine::StateQueue ReviewWarning(panel::Panel& p, bool questionable);

struct PlaybackErrorResult {
    bool hold = false;        // holdC
    int32_t fileOffset = -1;  // the new "File offset"
    mainroutine::StateQueue states;
};
// An error: "Message" := "Playback error on block <b>:\n\n<source>", hold, offset
// -1, [ "UI: Message" ]. Otherwise "Hold" as it is, the next block's position and
// ReviewWarning's request.
PlaybackErrorResult PlaybackError(panel::Panel& p, const sys::ErrorRecord& error, uint32_t block, bool questionable,
                                  int32_t position);

// "SamplePeriod" of a replayed block: the least-squares slope of the samples'
// seconds since `start` over their index. A block of fewer than two samples has
// no slope: it takes `spacing`, the probe's sample spacing as configured now
// (config::SampleSpacing), so that no NaN reaches the charts and the spectrum.
double ReplaySamplePeriod(std::span<const sys::TimeStamp> timestamps, const sys::TimeStamp& start, double spacing);

// One pass of "UI: Replay" on the block of "Starting block slide": the playback
// delay first, then the block read and the replay position advanced to the next
// recorded block (ReplayNextBlock). "File offset" keeps where the next block
// starts, so that a running replay reads each block from there instead of
// searching the file from its start; a kept position that no longer points at
// the block's first line (checked after the delay, just before the read) is not
// used. A stop during the delay or during a search that reads the file line by
// line ends the pass with nothing asked for; the user's input ends it with
// [ "UI: Flush SM" ], so that the press is handled at once: either way nothing is
// read and the position stays, and the next pass waits the rest of the delay
// (none after a search) before the same block.
//
// A block the file lacks (a start inside a gap of its numbers, or before its
// first block) is not played as a sample of zeros: the next block recorded after
// it is played, and the replay goes on from there; where that lies beyond
// "Ending block slide" the replay pauses at block 0 as after its last block,
// with nothing read. A file that holds neither the block nor any later one shows
// "Playback error on block <b>" saying so, and pauses the same way.
mainroutine::StateQueue ReplayRecordedBlock(mainroutine::MainContext& ctx);

}  // namespace hm::records
