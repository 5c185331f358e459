#pragma once
// The case of every state of the main routine. Each works on the main routine's
// data and gives the states it asks for.
#include "mainroutine/MainContext.h"
#include "mainroutine/UIState.h"

namespace hm::controller {

// The main routine's shared vocabulary, by the short names the controller uses.
using mainroutine::Ctx;
using mainroutine::Join;
using mainroutine::kStateCount;
using mainroutine::NextState;
using mainroutine::SMEmptyState;
using mainroutine::SMGetNextState;
using mainroutine::SMInsertState;
using mainroutine::StateQueue;
using mainroutine::StateText;
using mainroutine::UIState;

// Start-up and settings
StateQueue UIAdjustUIF(Ctx& ctx);
StateQueue UIFullScreen(Ctx& ctx);
StateQueue UIReadSettings(Ctx& ctx);
StateQueue UISaveSettings(Ctx& ctx);
StateQueue UIInitVariables(Ctx& ctx);
StateQueue UIThermometerDisplay(Ctx& ctx);
// Messages
StateQueue UIMessage(Ctx& ctx);
StateQueue UICloseMessage(Ctx& ctx);
// Instrument search
StateQueue UIOpen(Ctx& ctx);
StateQueue UIUpdateInstrList(Ctx& ctx);
// Instrument initialisation
StateQueue UIInitializing(Ctx& ctx);
StateQueue UIInitStart(Ctx& ctx);
StateQueue UIInit(Ctx& ctx);
StateQueue UIOlderFirmware(Ctx& ctx);
StateQueue UIFailedToInitialize(Ctx& ctx);
// Errors, retries and close
StateQueue UIZorvixError(Ctx& ctx);
StateQueue UINoInstrument(Ctx& ctx);
StateQueue UIClose(Ctx& ctx);
// Measuring cycle
StateQueue UIMeasure(Ctx& ctx);
StateQueue UIPlot(Ctx& ctx);
StateQueue UIRecord(Ctx& ctx);
StateQueue UIReplay(Ctx& ctx);
// Highlighting and plot reset
StateQueue UIOverRange(Ctx& ctx);
StateQueue UIAlarm(Ctx& ctx);
StateQueue UIClearPlot(Ctx& ctx);
StateQueue UIPlotDisplay(Ctx& ctx);

// The idle state: waits for one event of the main window with the time-out in
// milliseconds (negative: none) and gives the request of its handler or of the
// time-out branch.
StateQueue SMIdle(Ctx& ctx, int32_t timeoutMs);
// The time-out branch of the idle state.
StateQueue IdleTimeout(Ctx& ctx);

}  // namespace hm::controller
