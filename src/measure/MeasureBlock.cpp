#include "measure/MeasureBlock.h"

#include <cstdint>
#include <string_view>

#include "driver/MEASure_FETCh_READ.h"
#include "measure/AcquireSteps.h"
#include "measure/ArrayControl.h"
#include "measure/MeasureStore.h"
#include "screen/MainPanelControls.h"

namespace hm::measure {

namespace ctl = screen::ctl;
using mainroutine::StateQueue;
using mainroutine::UIState;

namespace {

// The probe temperature is asked for only while recording.
constexpr driver::Select kSelectRecording{.X = true, .Y = true, .Z = true, .Temperature = true, .Timestamp = true};
constexpr driver::Select kSelectMeasuring{.X = true, .Y = true, .Z = true, .Temperature = false, .Timestamp = true};
constexpr uint8_t kFetchDigits = 5;
constexpr std::string_view kRawUnit = "ADC";

// The unit is raw when the "Units Num" item at `units` reads "ADC" exactly.
bool RawUnit(const panel::Panel& p, uint8_t units) {
    const std::vector<std::string>& items = p.control(ctl::UnitsNum.label).items;
    return units < items.size() && items[units] == kRawUnit;
}

void SetRateLamps(panel::Panel& p, bool lit) {
    p.set(ctl::RateNum, lit);
    p.set(ctl::RateSetup, lit);
    p.set(ctl::RateFile, lit);
    p.set(ctl::RatePlot, lit);
}

}  // namespace

StateQueue MeasureBlock(mainroutine::MainContext& ctx, const driver::ShowHelpPage& showHelpPage) {
    panel::Panel& p = ctx.panel;
    const config::ZorvixConfig cfg = p.get(ctl::ZorvixConfig);
    const sys::TimeStamp t0 = p.get(ctl::T0);
    p.set(ctl::SamplePeriod, cfg.TrigPeriod);
    const bool previousOverRange = p.get(ctl::CodeT1) == kOverRange;
    const bool record = p.get(ctl::Record);
    p.set(ctl::RecordLight, record);

    const TriggerStart start =
        AcquireBlock(ctx.io, p.get(ctl::VisaResource), cfg.TrigContinuous, cfg.TrigTimeout, p.get(ctl::Hold));
    // The block to fetch began no later than now: its ":INIT" has been answered,
    // or, measuring continuously, it follows the block fetched last.
    MeasureStore& store = MeasureStoreOf(ctx);
    const uint64_t originRevision = p.control(ctl::T0.label).revision;
    uint32_t blockBegan = ctx.runtime.clock().tickMs();
    if (cfg.TrigContinuous && store.lastFetchTick && store.lastFetchOriginRevision == originRevision)
        blockBegan = *store.lastFetchTick;
    const BusTriggerStep bus =
        BusTriggerWait(ctx.io, cfg.TrigSource, cfg.TrigCount, cfg.TrigTimeout, start, showHelpPage);
    if (bus.windowClosed) return mainroutine::SMEmptyState();  // the main loop ends at its next check
    p.set(ctl::Hold, bus.holdValue);

    // The fetch waits as long as the block takes, with the time-out as the margin;
    // the long part before the read, so that closing the window ends it at once.
    // Measuring continuously, a press of the user's ends it too: the pending
    // "UI: Plot" is dropped, the press is handled, and the next pass waits for
    // the rest of the same block (no ":INIT" starts anything anew).
    const FetchWait wait =
        PlanFetchWait(BlockSeconds(cfg), cfg.TrigTimeout, sys::TicksSince(ctx.runtime.clock().tickMs(), blockBegan));
    switch (WaitForBlock(ctx.runtime, wait.beforeReadMs, cfg.TrigContinuous ? &p : nullptr)) {
        case BlockWaitEnd::Stopped: return mainroutine::SMEmptyState();  // the main loop ends at its next check
        case BlockWaitEnd::Input: return {UIState::FlushSM};
        case BlockWaitEnd::Waited: break;
    }

    driver::MeasureRequest request;
    request.timeoutMs = wait.readTimeoutMs;
    request.sleep = false;
    request.digits = kFetchDigits;
    request.function = driver::MeasureFunction::FETCh;
    request.size = cfg.TrigCount;
    request.select = record ? kSelectRecording : kSelectMeasuring;
    // The command, the answer and the decoded arrays are kept from block to block.
    driver::MeasureBuffers& kept = store.acquisition;
    const sys::ErrorRecord fetchError = driver::MEASure_FETCh_READInto(ctx.io, request, bus.error, bus.session, kept);
    store.lastFetchTick = ctx.runtime.clock().tickMs();
    store.lastFetchOriginRevision = originRevision;
    const driver::Output& fetched = kept.output;

    p.set(ctl::Timestamp, BlockStartTime(t0, fetched.Timestamp, cfg.TrigPeriod, fetched.X.size()));
    p.set(ctl::Temperature, fetched.Temperature);

    const int32_t code = StatusCode(start.triggerError, fetchError);
    SetRateLamps(p, StatusCodeCheck(code));
    p.set(ctl::CodeT1, code);
    const bool overRange = code == kOverRange || previousOverRange;

    const BlockArrays block{ArrayInPlace(p, ctl::BxArray), ArrayInPlace(p, ctl::ByArray), ArrayInPlace(p, ctl::BzArray),
                            ArrayInPlace(p, ctl::BArray)};
    const sys::ErrorRecord error = StraightenBlock(ctx.io, ctx.straightenCache, RawUnit(p, cfg.Units),
                                                   MeasureClearErrors(fetchError), fetched, bus.session, block);
    p.set(ctl::ErrorOut, error);

    StateQueue next;
    if (record) next.push_back(UIState::Record);
    if (error.status) {
        next.push_back(UIState::FlushSM);
        next.push_back(UIState::ZorvixError);
    } else {
        for (UIState s : MeasureFollowUp(cfg.TrigSource)) next.push_back(s);
    }
    if (overRange) next.push_back(UIState::OverRange);
    return next;
}

}  // namespace hm::measure
