#include "controller/MainLoop.h"

#include <algorithm>

#include "platform/system/Paths.h"
#include "platform/visa/NamedSemaphore.h"
#include "records/StopRequest.h"
#include "screen/MainPanelControls.h"
#include "screen/MainPanelData.h"
#include "screen/MainPanelWindow.h"

namespace hm::controller {

namespace {

// The run-time's tick, after which a long run of passes lets window messages through.
constexpr uint32_t kPumpTickMs = 50;

bool MustEnd(const Ctx& ctx) { return ctx.runtime.stoppedAtOnce() || ctx.runtime.internalFailure().has_value(); }

// The main window closed through the platform ends the application the way "X"
// does: the pending states give way to its sequence (the settings saved beside
// the executable, the instrument reset, put to sleep and closed), whose states
// wait for nothing the closed window would have to answer. A sequence already
// under way ("X" pressed) goes on; settings not read yet are not the user's, so
// the file keeps what it holds.
StateQueue CloseLikeStop(Ctx& ctx, StateQueue pending) {
    const auto holds = [&](UIState s) { return std::find(pending.begin(), pending.end(), s) != pending.end(); };
    if (holds(UIState::ResetUIF)) return pending;
    StateQueue sequence = records::StopRequest(ctx, true);
    if (holds(UIState::ReadSettings)) std::erase(sequence, UIState::SaveSettings);
    return SMInsertState(sequence, std::move(pending));
}

// A message asked for behind "UI: Reset UIF" (the settings could not be written
// at Stop) would never be shown in the message box; the platform's box shows it
// before the application ends.
void ShowMessageLeftBehind(Ctx& ctx, const StateQueue& pending) {
    for (UIState s : pending) {
        if (s == UIState::Message) {
            ctx.runtime.services().messageBox(ctx.panel.get(screen::ctl::Message));
            return;
        }
    }
}

}  // namespace

CaseResult SMDispatch(Ctx& ctx, UIState nextState) {
    switch (nextState) {
        case UIState::AdjustUIF: return {UIAdjustUIF(ctx)};
        case UIState::FullScreen: return {UIFullScreen(ctx)};
        case UIState::ReadSettings: return {UIReadSettings(ctx)};
        case UIState::SaveSettings: return {UISaveSettings(ctx)};
        case UIState::InitVariables: return {UIInitVariables(ctx)};
        case UIState::Open: return {UIOpen(ctx)};
        case UIState::InitStart: return {UIInitStart(ctx)};
        case UIState::Init: return {UIInit(ctx)};
        case UIState::ThermometerDisplay: return {UIThermometerDisplay(ctx)};
        case UIState::Measure: return {UIMeasure(ctx)};
        case UIState::Plot: return {UIPlot(ctx)};
        case UIState::Record: return {UIRecord(ctx)};
        case UIState::Replay: return {UIReplay(ctx)};
        case UIState::OverRange: return {UIOverRange(ctx)};
        case UIState::Alarm: return {UIAlarm(ctx)};
        case UIState::UpdateInstrList: return {UIUpdateInstrList(ctx)};
        case UIState::ClearPlot: return {UIClearPlot(ctx)};
        case UIState::Close: return {UIClose(ctx)};
        case UIState::PlotDisplay: return {UIPlotDisplay(ctx)};
        case UIState::ZorvixError: return {UIZorvixError(ctx)};
        case UIState::Message: return {UIMessage(ctx)};
        case UIState::CloseMessage: return {UICloseMessage(ctx)};
        case UIState::NoInstrument: return {UINoInstrument(ctx)};
        case UIState::OlderFirmware: return {UIOlderFirmware(ctx)};
        case UIState::Initializing: return {UIInitializing(ctx)};
        case UIState::FailedToInitialize: return {UIFailedToInitialize(ctx)};
        case UIState::ResetUIF: return {SMEmptyState(), true};
        case UIState::FlushSM:
        case UIState::Idle:
        case UIState::Unit:
        default: break;
    }
    int32_t timeout = ctx.panel.get(screen::ctl::Timeout);
    return {SMIdle(ctx, timeout)};
}

void SMLoop(Ctx& ctx, StateQueue statesQueue) {
    uint32_t lastPump = ctx.runtime.clock().tickMs();
    bool closing = false;
    while (!MustEnd(ctx)) {
        if (ctx.runtime.closeRequested() && !closing) {
            closing = true;
            statesQueue = CloseLikeStop(ctx, std::move(statesQueue));
        }
        NextState next = SMGetNextState(std::move(statesQueue));
        ctx.openPending = std::find(next.statesQueueOut.begin(), next.statesQueueOut.end(), UIState::Open) !=
                          next.statesQueueOut.end();
        if (ctx.passObserver) ctx.passObserver(next.nextState, next.statesQueueOut);
        CaseResult result = SMDispatch(ctx, next.nextState);
        if (MustEnd(ctx)) return;
        statesQueue = SMInsertState(result.newStates, std::move(next.statesQueueOut));
        if (result.stop) {
            ShowMessageLeftBehind(ctx, statesQueue);
            return;
        }
        uint32_t now = ctx.runtime.clock().tickMs();
        if (sys::TicksSince(now, lastPump) >= kPumpTickMs) {
            ctx.runtime.pump();
            lastPump = now;
        }
    }
}

StateQueue InitialQueue() {
    return {UIState::FullScreen, UIState::AdjustUIF, UIState::ReadSettings, UIState::InitVariables, UIState::Open};
}

void ZorvixRun(Ctx& ctx) { SMLoop(ctx, InitialQueue()); }

sys::ErrorRecord Zorvix(panel::Runtime& runtime, visa::Visa& visa, ZorvixOptions options) {
    std::unique_ptr<panel::Panel> mainPanel = screen::MainPanelData(runtime);
    if (runtime.internalFailure()) return sys::ErrorRecord{true, 2, "Unable to allocate memory."};
    sys::ErrorRecord windowError = screen::MainPanelWindow(*mainPanel);
    if (windowError.status) return windowError;
    visa::SemaphoreRegistry semaphores(runtime);
    const config::SettingsRecord defaultSettings = config::DefaultSettings();
    Ctx ctx{*mainPanel,
            runtime,
            driver::DriverIo{visa, semaphores, runtime},
            defaultSettings,
            options.executableDir.empty() ? sys::ExecutableDir() : options.executableDir,
            std::move(options.passObserver)};
    if (options.onMainPanel) options.onMainPanel(*mainPanel);
    runtime.openWindow(*mainPanel);
    ZorvixRun(ctx);
    runtime.closeWindow(*mainPanel);
    if (options.keepMainPanel) options.keepMainPanel(std::move(mainPanel));
    return {};
}

}  // namespace hm::controller
