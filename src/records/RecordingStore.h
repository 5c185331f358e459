#pragma once
// What recording and replay keep from one block to the next: the recorded
// block in the file's unit with its time stamps, and the block read back. The
// main routine's context holds it (made here at the first use), so after the
// first block of a size neither pass allocates.
#include <cstdint>
#include <optional>
#include <vector>

#include "mainroutine/MainContext.h"
#include "platform/system/TimeStamp.h"
#include "records/RecordOrder.h"
#include "records/ReplayRead.h"

namespace hm::records {

struct RecordingStore final : mainroutine::KeptStore {
    // "UI: Record": B, Bx, By, Bz divided into the displayed unit, and the
    // samples' time stamps.
    std::vector<double> b, bx, by, bz;
    std::vector<sys::TimeStamp> times;
    // "UI: Replay": the block read from the file, and what the search of a block
    // learnt of the file (read once per file).
    ReplayBlock replay;
    RecordOrder order;
    // A playback delay that the user's input cut short: of which block, of which
    // "Playback Delay" item, and how much of it had passed. The next pass before
    // the same block with the same item waits only the rest.
    struct DelayCut {
        uint32_t block = 0;
        uint8_t delay = 0;
        uint32_t waitedMs = 0;
    };
    std::optional<DelayCut> delayCut;
};

// The context's store, made at the first call.
RecordingStore& RecordingStoreOf(mainroutine::MainContext& ctx);

}  // namespace hm::records
