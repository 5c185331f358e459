#pragma once
// What the measuring cycle keeps for the program's run: the spectrum analyzer
// with its plans, the work buffers of the per-block path, the running maxima and
// the acquisition's buffers.
// The main routine's context holds it (made here at the first use), so one
// instance serves every caller, and after the first block of a size the
// per-block path allocates nothing.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "driver/MEASure_FETCh_READ.h"
#include "mainroutine/MainContext.h"
#include "measure/RunningMaxima.h"
#include "platform/analysis/SpectrumAnalyzer.h"
#include "platform/system/ErrorRecord.h"

namespace hm::measure {

struct MeasureStore final : mainroutine::KeptStore {
    analysis::SpectrumAnalyzer analyzer;
    // The spectrum branch: the chosen channel in the displayed unit, and the
    // magnitudes with their frequency axis.
    std::vector<double> divided;
    std::vector<double> magnitudes;
    analysis::SpectrumAxis axis;
    // The raw branch: the decimated rows B, Bx, By, Bz in the displayed unit.
    std::array<std::vector<double>, 4> decimated;
    RunningMaximaStores maxima;
    // The block "UI: Plot" processed last, by its revision (screen/BlockOnHand.h).
    std::optional<uint64_t> shownBlock;
    // The acquisition: the measurement query's command, its answer and the decoded block.
    driver::MeasureBuffers acquisition;
    // The block under way that the next pass waits for: measuring continuously,
    // the one that began when the last one came in (or when the pass that a
    // press ended had it begin); one block at a time (`armed`), the one a
    // ":INIT" started that no fetch has taken yet, as a press ended the pass
    // that waited for it, with the trigger start's error. It holds only while
    // the driver has not touched the probe since (`probeTouches`, counted by
    // DriverIo): any message, clear or trigger may have set the probe up
    // anew, or cleared the query that had taken the block.
    struct BlockUnderWay {
        uint32_t beganTick = 0;
        uint64_t probeTouches = 0;
        bool armed = false;
        sys::ErrorRecord triggerError;
    };
    std::optional<BlockUnderWay> underWay;
};

// The context's store, made at the first call.
MeasureStore& MeasureStoreOf(mainroutine::MainContext& ctx);

}  // namespace hm::measure
