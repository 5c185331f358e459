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
// fetched without a second ":INIT", as long as nothing has touched the probe
// since; otherwise `AcquireBlock` starts one. Measuring continuously, the block
// under way began when the last one came in, under the same condition.
struct BlockUnderWay {
    TriggerStart start;
    uint32_t beganTick = 0;
};

BlockUnderWay StartOrResume(mainroutine::MainContext& ctx, MeasureStore& store, const config::ZorvixConfig& cfg,
                            bool oneAtATime) {
    panel::Panel& p = ctx.panel;
    std::optional<MeasureStore::BlockUnderWay> kept = std::move(store.underWay);
    store.underWay.reset();
    if (kept && kept->probeTouches != ctx.io.probeTouches) kept.reset();
    if (oneAtATime && kept && kept->armed)
        return {{TriggerClearErrors(kept->triggerError), kept->triggerError, true, p.get(ctl::VisaResource)},
                kept->beganTick};
    BlockUnderWay block{
        AcquireBlock(ctx.io, p.get(ctl::VisaResource), cfg.TrigContinuous, cfg.TrigTimeout, p.get(ctl::Hold)),
        ctx.runtime.clock().tickMs()};
    // The block ":INIT" starts began as it was written; measuring continuously,
    // the one under way began when the last came in, else no later than the
    // probe was last touched (a new set-up starts the measurement anew).
    if (ctx.io.probeTouches > 0) block.beganTick = ctx.io.lastTouchTick;
    if (cfg.TrigContinuous && kept && !kept->armed) block.beganTick = kept->beganTick;
    return block;
}

// Keeps the block under way for the next pass, as the probe stands now.
void KeepUnderWay(mainroutine::MainContext& ctx, MeasureStore& store, uint32_t beganTick, bool armed,
                  const sys::ErrorRecord& triggerError) {
    store.underWay = MeasureStore::BlockUnderWay{beganTick, ctx.io.probeTouches, armed, triggerError};
}

// A pass that a stop ends asks for nothing (the main loop ends at its next
// check); one that the user's input ends drops the pending "UI: Plot", so that
// the press is handled next, and keeps the block under way for the next pass.
StateQueue Interrupted(bool byInput, mainroutine::MainContext& ctx, MeasureStore& store, bool oneAtATime,
                       const BlockUnderWay& block) {
    if (!byInput) return mainroutine::SMEmptyState();
    KeepUnderWay(ctx, store, block.beganTick, oneAtATime, block.start.triggerError);
    return {UIState::FlushSM};
}

}  // namespace

StateQueue MeasureBlock(mainroutine::MainContext& ctx, const driver::ShowHelpPage& showHelpPage) {
    panel::Panel& p = ctx.panel;
    const config::ZorvixConfig cfg = p.get(ctl::ZorvixConfig);
    const sys::TimeStamp t0 = p.get(ctl::T0);
    const double spacing = config::SampleSpacing(cfg);  // the probe's, not the period asked for
    p.set(ctl::SamplePeriod, spacing);
    const bool previousOverRange = p.get(ctl::CodeT1) == kOverRange;
    const bool record = p.get(ctl::Record);
    p.set(ctl::RecordLight, record);

    MeasureStore& store = MeasureStoreOf(ctx);
    const bool bus = config::IsTrigSource(cfg.TrigSource, config::TrigSource::BUS);
    const bool oneAtATime = !cfg.TrigContinuous && !bus;
    const BlockUnderWay block = StartOrResume(ctx, store, cfg, oneAtATime);
    const BusTriggerStep busStep =
        BusTriggerWait(ctx.io, cfg.TrigSource, cfg.TrigCount, cfg.TrigTimeout, block.start, showHelpPage);
    if (busStep.windowClosed) return mainroutine::SMEmptyState();  // the main loop ends at its next check

    // The fetch waits as long as the block takes, with the time-out as the margin:
    // the long part before the query is written, then the answer, polled only
    // once the block is due. A stop ends either wait at once, and so does a
    // press of the user's: the press is handled, and the next pass waits for
    // the rest of the same block (nothing starts it anew, and a query written
    // is awaited again, not written anew). After the bus-trigger dialog only a
    // stop does, as a pass begun again would ask for the block's triggers again;
    // its answer is due at once.
    const panel::Panel* inputEnds = bus ? nullptr : &p;
    const FetchWait wait = PlanFetchWait(BlockSeconds(cfg), cfg.TrigTimeout,
                                         sys::TicksSince(ctx.runtime.clock().tickMs(), block.beganTick));
    const QueryWaitEnd waited = WaitUntilQueryDue(ctx.runtime, wait.beforeReadMs, inputEnds);
    if (waited != QueryWaitEnd::QueryDue)
        return Interrupted(waited == QueryWaitEnd::Input, ctx, store, oneAtATime, block);

    // The command, the answer and the decoded arrays are kept from block to block.
    driver::MeasureBuffers& kept = store.acquisition;
    driver::MeasureRequest request = FetchRequest(cfg, record, wait.readTimeoutMs);
    // A fetch that a press left in flight is awaited as it was written; when
    // it asked for no temperature, its block is not recorded (recording begins
    // with the next block).
    if (driver::FetchInFlight(ctx.io, busStep.session, kept)) request.select = kept.commandRequest->select;
    const bool recordBlock = record && request.select.Temperature;
    const driver::AnswerWait answerWait{[inputEnds] { return panel::InputWaiting(inputEnds); }, wait.quietMs};
    const sys::ErrorRecord fetchError =
        driver::MEASure_FETCh_READInto(ctx.io, request, busStep.error, busStep.session, kept, &answerWait);
    if (kept.exchange.end != driver::ExchangeEnd::Done)
        return Interrupted(kept.exchange.end == driver::ExchangeEnd::Input, ctx, store, oneAtATime, block);
    // One block at a time, measuring pauses after this one (one block per release of Hold).
    p.set(ctl::Hold, busStep.holdValue);
    const driver::Output& fetched = kept.output;

    const uint32_t nextBegan = NextBlockBeganTick(ctx.runtime.clock().now(), ctx.runtime.clock().tickMs(), t0,
                                                  fetched.Timestamp, BlockSeconds(cfg));
    p.set(ctl::Timestamp, BlockStartTime(t0, fetched.Timestamp, spacing, fetched.X.size()));
    p.set(ctl::Temperature, fetched.Temperature);

    const int32_t code = StatusCode(block.start.triggerError, fetchError);
    SetRateLamps(p, StatusCodeCheck(code));
    p.set(ctl::CodeT1, code);
    const bool overRange = code == kOverRange || previousOverRange;

    const BlockArrays arrays{ArrayInPlace(p, ctl::BxArray), ArrayInPlace(p, ctl::ByArray),
                             ArrayInPlace(p, ctl::BzArray), ArrayInPlace(p, ctl::BArray)};
    const sys::ErrorRecord error = StraightenBlock(ctx.io, ctx.straightenCache, RawUnit(p, cfg.Units),
                                                   MeasureClearErrors(fetchError), fetched, busStep.session, arrays);
    p.set(ctl::ErrorOut, error);
    if (cfg.TrigContinuous) KeepUnderWay(ctx, store, nextBegan, false, {});
    return NextStates(recordBlock, error, cfg.TrigSource, overRange);
}

}  // namespace hm::measure
