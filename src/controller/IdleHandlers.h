/*
 * Declares the handler type and the lookup SMIdle uses to dispatch a main-window value change.
 * SMIdle holds input, calls the handler found for the event's label, releases input and returns
 * the states the handler asked for. Each handler takes the shared context and the event, and
 * answers with the states to run next; SMEmptyState asks for none.
 */
#pragma once
// The handlers of the main window's value changes, one per registered control.
#include <string_view>

#include "controller/StateCases.h"
#include "platform/panel/Panel.h"

namespace hm::controller {

using Handler = StateQueue (*)(Ctx& ctx, const panel::Event& event);

// The handler of a registered control; nullptr for any other label.
Handler HandlerFor(std::string_view label);

// Display, units, Hold and instrument controls.
StateQueue OnClose(Ctx& ctx, const panel::Event& e);
StateQueue OnTabControl(Ctx& ctx, const panel::Event& e);
StateQueue OnHoldButton(Ctx& ctx, const panel::Event& e);
StateQueue OnUnits(Ctx& ctx, const panel::Event& e);
StateQueue OnDisplayType(Ctx& ctx, const panel::Event& e);
StateQueue OnRefAxis3D(Ctx& ctx, const panel::Event& e);
StateQueue OnTargetFrequency(Ctx& ctx, const panel::Event& e);
StateQueue OnPlotEnable(Ctx& ctx, const panel::Event& e);
StateQueue OnSerialNo(Ctx& ctx, const panel::Event& e);
StateQueue OnSetupMeasure(Ctx& ctx, const panel::Event& e);
StateQueue OnSetupAlarm(Ctx& ctx, const panel::Event& e);
// Stores the new range even after an error. An error queues FlushSM, then ZorvixError; success
// queues ThermometerDisplay.
StateQueue OnRange(Ctx& ctx, const panel::Event& e);
// Queues FlushSM then Init after zeroing, FlushSM then ZorvixError on error, and FlushSM alone
// when the zeroing was given up.
StateQueue OnOffset(Ctx& ctx, const panel::Event& e);
StateQueue OnKeyboard(Ctx& ctx, const panel::Event& e);
// Recording, replay, settings, help and stop.
StateQueue OnSetRecordFile(Ctx& ctx, const panel::Event& e);
StateQueue OnRecordComment(Ctx& ctx, const panel::Event& e);
StateQueue OnRecord(Ctx& ctx, const panel::Event& e);
StateQueue OnStartingBlockSlide(Ctx& ctx, const panel::Event& e);
StateQueue OnStartingBlock(Ctx& ctx, const panel::Event& e);
StateQueue OnEndingBlockSlide(Ctx& ctx, const panel::Event& e);
StateQueue OnEndingBlock(Ctx& ctx, const panel::Event& e);
StateQueue OnPlaybackDelay(Ctx& ctx, const panel::Event& e);
StateQueue OnReview(Ctx& ctx, const panel::Event& e);
StateQueue OnSettingsSave(Ctx& ctx, const panel::Event& e);
StateQueue OnSettingsRecall(Ctx& ctx, const panel::Event& e);
StateQueue OnSettingsReset(Ctx& ctx, const panel::Event& e);
StateQueue OnHelp(Ctx& ctx, const panel::Event& e);
StateQueue OnStop(Ctx& ctx, const panel::Event& e);

}  // namespace hm::controller
