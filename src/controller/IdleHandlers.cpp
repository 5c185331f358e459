/*
 * Maps a control's label to the handler SMIdle runs when that control's value changes. The table
 * is built once, on the first call, and several labels share one handler: the four Hold buttons,
 * the four unit rings and the two display-type rings each go to a single function. OnPlotEnable
 * tells its four boxes apart by the event's label.
 */
#include "controller/IdleHandlers.h"

#include <map>

#include "screen/MainPanelControls.h"

namespace hm::controller {

namespace ctl = screen::ctl;

// std::less<> lets find compare the string_view directly without building a key. Each label must
// appear once: a repeated key in this list is dropped, and the first handler stays.
Handler HandlerFor(std::string_view label) {
    // Keyed by the main panel's handles: the labels live there once.
    static const std::map<std::string_view, Handler, std::less<>> handlers = {
        {ctl::Close.label, OnClose},
        {ctl::TabControl.label, OnTabControl},
        {ctl::HoldNum.label, OnHoldButton},
        {ctl::HoldPlot.label, OnHoldButton},
        {ctl::HoldFile.label, OnHoldButton},
        {ctl::HoldSetup.label, OnHoldButton},
        {ctl::UnitsNum.label, OnUnits},
        {ctl::UnitsPlot.label, OnUnits},
        {ctl::UnitsFile.label, OnUnits},
        {ctl::UnitsSetup.label, OnUnits},
        {ctl::DisplayTypeNum.label, OnDisplayType},
        {ctl::DisplayTypePlot.label, OnDisplayType},
        {ctl::RefAxis3D.label, OnRefAxis3D},
        {ctl::TargetFrequency.label, OnTargetFrequency},
        {ctl::BPlot.label, OnPlotEnable},
        {ctl::BxPlot.label, OnPlotEnable},
        {ctl::ByPlot.label, OnPlotEnable},
        {ctl::BzPlot.label, OnPlotEnable},
        {ctl::SetRecordFile.label, OnSetRecordFile},
        {ctl::RecordComment.label, OnRecordComment},
        {ctl::Record.label, OnRecord},
        {ctl::StartingBlockSlide.label, OnStartingBlockSlide},
        {ctl::StartingBlock.label, OnStartingBlock},
        {ctl::EndingBlockSlide.label, OnEndingBlockSlide},
        {ctl::EndingBlock.label, OnEndingBlock},
        {ctl::PlaybackDelay.label, OnPlaybackDelay},
        {ctl::Review.label, OnReview},
        {ctl::SerialNo.label, OnSerialNo},
        {ctl::SetupMeasure.label, OnSetupMeasure},
        {ctl::SetupAlarm.label, OnSetupAlarm},
        {ctl::Range.label, OnRange},
        {ctl::Offset.label, OnOffset},
        {ctl::SettingsSave.label, OnSettingsSave},
        {ctl::SettingsRecall.label, OnSettingsRecall},
        {ctl::SettingsReset.label, OnSettingsReset},
        {ctl::Keyboard.label, OnKeyboard},
        {ctl::Help.label, OnHelp},
        {ctl::Stop.label, OnStop},
    };
    // An unlisted label gives nullptr, which SMIdle checks before calling, so such an event only
    // holds and releases input.
    auto it = handlers.find(label);
    return it == handlers.end() ? nullptr : it->second;
}

}  // namespace hm::controller
