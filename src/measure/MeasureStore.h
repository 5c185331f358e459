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
    // Measuring continuously: when the block under way began at the latest (when
    // the last one came in, or when the pass that a press ended had it begin),
    // and the revision of "t0" then; it holds as long as the probe was not
    // configured afresh (which writes a new "t0") since.
    std::optional<uint32_t> continuousBlockBegan;
    uint64_t continuousOriginRevision = 0;
    // Measuring one block at a time: the block a ":INIT" started that no fetch
    // has taken yet (a press ended the pass that waited for it), when it began,
    // the revision of "t0" then and the trigger start's error. The next pass
    // fetches it rather than starting another, unless the probe was configured
    // afresh since.
    struct ArmedBlock {
        uint32_t beganTick = 0;
        uint64_t originRevision = 0;
        sys::ErrorRecord triggerError;
    };
    std::optional<ArmedBlock> armed;
};

// The context's store, made at the first call.
MeasureStore& MeasureStoreOf(mainroutine::MainContext& ctx);

}  // namespace hm::measure
