#include "measure/MeasureBlock.h"

#include <cstdint>
#include <string_view>

#include "driver/MEASure_FETCh_READ.h"
#include "driver/SampleSpacing.h"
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

// The block's fetch: the three axes and the time, the temperature only while recording.
driver::MeasureRequest FetchRequest(const config::ZorvixConfig& cfg, bool record, uint32_t timeoutMs) {
    driver::MeasureRequest request;
    request.timeoutMs = timeoutMs;
    request.sleep = false;
    request.digits = kFetchDigits;
    request.function = driver::MeasureFunction::FETCh;
    request.size = cfg.TrigCount;
    request.select = record ? kSelectRecording : kSelectMeasuring;
    return request;
}

// "UI: Record" while recording; "UI: Flush SM", "UI: Zorvix Error" after an
// error, else MeasureFollowUp's request; "UI: OverRange" when asked for.
StateQueue NextStates(bool record, const sys::ErrorRecord& error, uint16_t source, bool overRange) {
    StateQueue next;
    if (record) next.push_back(UIState::Record);
    if (error.status) {
        next.push_back(UIState::FlushSM);
        next.push_back(UIState::ZorvixError);
    } else {
        for (UIState s : MeasureFollowUp(source)) next.push_back(s);
    }
    if (overRange) next.push_back(UIState::OverRange);
    return next;
}

// The block this pass fetches and when it began (at the latest). One block at
// a time, a block that an earlier pass started and a press interrupted is
// fetched without a second ":INIT", as long as the probe was not configured
// afresh (a new "t0") since; otherwise `AcquireBlock` starts one. Measuring
// continuously, the block under way began when the last one came in.
struct BlockUnderWay {
    TriggerStart start;
    uint32_t beganTick = 0;
};

BlockUnderWay StartOrResume(mainroutine::MainContext& ctx, MeasureStore& store, const config::ZorvixConfig& cfg,
                            uint64_t originRevision) {
    panel::Panel& p = ctx.panel;
    const bool oneAtATime = !cfg.TrigContinuous && !config::IsTrigSource(cfg.TrigSource, config::TrigSource::BUS);
    if (oneAtATime && store.armed && store.armed->originRevision == originRevision) {
        const MeasureStore::ArmedBlock& armed = *store.armed;
        return {{TriggerClearErrors(armed.triggerError), armed.triggerError, true, p.get(ctl::VisaResource)},
                armed.beganTick};
    }
    BlockUnderWay block{
        AcquireBlock(ctx.io, p.get(ctl::VisaResource), cfg.TrigContinuous, cfg.TrigTimeout, p.get(ctl::Hold)),
        ctx.runtime.clock().tickMs()};
    if (cfg.TrigContinuous && store.continuousBlockBegan && store.continuousOriginRevision == originRevision)
        block.beganTick = *store.continuousBlockBegan;
    store.armed.reset();
    if (oneAtATime) store.armed = MeasureStore::ArmedBlock{block.beganTick, originRevision, block.start.triggerError};
    return block;
}

// A pass that a stop ends asks for nothing (the main loop ends at its next
// check); one that the user's input ends drops the pending "UI: Plot", so that
// the press is handled next, and keeps when the block under way began for the
// next pass (one block at a time, `StartOrResume` has kept it already).
StateQueue Interrupted(bool byInput, MeasureStore& store, bool continuous, const BlockUnderWay& block,
                       uint64_t originRevision) {
    if (!byInput) return mainroutine::SMEmptyState();
    if (continuous) {
        store.continuousBlockBegan = block.beganTick;
        store.continuousOriginRevision = originRevision;
    }
    return {UIState::FlushSM};
}

}  // namespace

StateQueue MeasureBlock(mainroutine::MainContext& ctx, const driver::ShowHelpPage& showHelpPage) {
    panel::Panel& p = ctx.panel;
    const config::ZorvixConfig cfg = p.get(ctl::ZorvixConfig);
    const sys::TimeStamp t0 = p.get(ctl::T0);
    p.set(ctl::SamplePeriod, config::SampleSpacing(cfg));  // the probe's, not the period asked for
    const bool previousOverRange = p.get(ctl::CodeT1) == kOverRange;
    const bool record = p.get(ctl::Record);
    p.set(ctl::RecordLight, record);

    MeasureStore& store = MeasureStoreOf(ctx);
    const uint64_t originRevision = p.control(ctl::T0.label).revision;
    const BlockUnderWay block = StartOrResume(ctx, store, cfg, originRevision);
    const BusTriggerStep bus =
        BusTriggerWait(ctx.io, cfg.TrigSource, cfg.TrigCount, cfg.TrigTimeout, block.start, showHelpPage);
    if (bus.windowClosed) return mainroutine::SMEmptyState();  // the main loop ends at its next check

    // The fetch waits as long as the block takes, with the time-out as the margin:
    // the long part before the query is written, then the answer in short polls.
    // A stop ends either wait at once, and so does a press of the user's: the
    // press is handled, and the next pass waits for the rest of the same block
    // (nothing starts it anew). After the bus-trigger dialog only a stop does, as
    // a pass begun again would ask for the block's triggers again.
    const panel::Panel* inputEnds = config::IsTrigSource(cfg.TrigSource, config::TrigSource::BUS) ? nullptr : &p;
    const FetchWait wait = PlanFetchWait(BlockSeconds(cfg), cfg.TrigTimeout,
                                         sys::TicksSince(ctx.runtime.clock().tickMs(), block.beganTick));
    const panel::WaitEnd waited = WaitForBlock(ctx.runtime, wait.beforeReadMs, inputEnds);
    if (waited == panel::WaitEnd::Stopped || waited == panel::WaitEnd::Input)
        return Interrupted(waited == panel::WaitEnd::Input, store, cfg.TrigContinuous, block, originRevision);

    // The command, the answer and the decoded arrays are kept from block to block.
    driver::MeasureBuffers& kept = store.acquisition;
    const driver::AnswerWait answerWait{inputEnds};
    const sys::ErrorRecord fetchError = driver::MEASure_FETCh_READInto(
        ctx.io, FetchRequest(cfg, record, wait.readTimeoutMs), bus.error, bus.session, kept, &answerWait);
    if (kept.exchange.end != driver::ExchangeEnd::Done)
        return Interrupted(kept.exchange.end == driver::ExchangeEnd::Input, store, cfg.TrigContinuous, block,
                           originRevision);
    store.armed.reset();
    store.continuousBlockBegan = ctx.runtime.clock().tickMs();  // the next block began no later
    store.continuousOriginRevision = originRevision;
    // One block at a time, measuring pauses after this one (one block per release of Hold).
    p.set(ctl::Hold, bus.holdValue);
    const driver::Output& fetched = kept.output;

    p.set(ctl::Timestamp, BlockStartTime(t0, fetched.Timestamp, p.get(ctl::SamplePeriod), fetched.X.size()));
    p.set(ctl::Temperature, fetched.Temperature);

    const int32_t code = StatusCode(block.start.triggerError, fetchError);
    SetRateLamps(p, StatusCodeCheck(code));
    p.set(ctl::CodeT1, code);
    const bool overRange = code == kOverRange || previousOverRange;

    const BlockArrays arrays{ArrayInPlace(p, ctl::BxArray), ArrayInPlace(p, ctl::ByArray),
                             ArrayInPlace(p, ctl::BzArray), ArrayInPlace(p, ctl::BArray)};
    const sys::ErrorRecord error = StraightenBlock(ctx.io, ctx.straightenCache, RawUnit(p, cfg.Units),
                                                   MeasureClearErrors(fetchError), fetched, bus.session, arrays);
    p.set(ctl::ErrorOut, error);
    return NextStates(record, error, cfg.TrigSource, overRange);
}

}  // namespace hm::measure
