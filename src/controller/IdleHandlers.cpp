#include "controller/IdleHandlers.h"

#include <map>
#include <string>

namespace hm::controller {

Handler HandlerFor(std::string_view label) {
    static const std::map<std::string, Handler, std::less<>> handlers = {
        {"Close", OnClose},
        {"Tab Control", OnTabControl},
        {"Hold Num", OnHoldButton},
        {"Hold Plot", OnHoldButton},
        {"Hold File", OnHoldButton},
        {"Hold Setup", OnHoldButton},
        {"Units Num", OnUnits},
        {"Units Plot", OnUnits},
        {"Units File", OnUnits},
        {"Units Setup", OnUnits},
        {"Display Type Num", OnDisplayType},
        {"Display Type Plot", OnDisplayType},
        {"3D Ref Axis", OnRefAxis3D},
        {"Target Frequency", OnTargetFrequency},
        {"B Plot", OnPlotEnable},
        {"Bx Plot", OnPlotEnable},
        {"By Plot", OnPlotEnable},
        {"Bz Plot", OnPlotEnable},
        {"Set Record file", OnSetRecordFile},
        {"Record comment", OnRecordComment},
        {"Record", OnRecord},
        {"Starting block slide", OnStartingBlockSlide},
        {"Starting block", OnStartingBlock},
        {"Ending block slide", OnEndingBlockSlide},
        {"Ending block", OnEndingBlock},
        {"Playback Delay", OnPlaybackDelay},
        {"Review", OnReview},
        {"Serial no.", OnSerialNo},
        {"Setup Measure", OnSetupMeasure},
        {"Setup Alarm", OnSetupAlarm},
        {"Range", OnRange},
        {"Offset", OnOffset},
        {"Settings Save", OnSettingsSave},
        {"Settings Recall", OnSettingsRecall},
        {"Settings Reset", OnSettingsReset},
        {"Keyboard", OnKeyboard},
        {"Help", OnHelp},
        {"Stop", OnStop},
    };
    auto it = handlers.find(label);
    return it == handlers.end() ? nullptr : it->second;
}

}  // namespace hm::controller
