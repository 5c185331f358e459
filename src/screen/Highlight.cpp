/*
 * Recolours the field indicators for alarms and over-range. ShowAlarm finds the channel that the
 * display type's alarm group selects and gives it the alarm colours. Every other channel falls
 * back to the over-range or normal colours, read from the "T-1" over-range flags. The Highlight
 * routines paint over-range pairs, one channel group at a time, and AlarmColours maps a channel
 * number to the indicators it paints.
 */
#include "screen/Highlight.h"

#include "screen/MainPanelControls.h"

namespace hm::screen {

namespace {

// Selection values: 0 watches no channel, 1 covers the four "B" indicators, and 2 to 4 cover one
// axis each.
enum Channel : uint16_t { kOff = 0, kChannelB = 1, kChannelBx = 2, kChannelBy = 3, kChannelBz = 4 };

void Paint(panel::Panel& panel, std::string_view label, ColourPair colours) {
    panel.setTextColour(label, colours.text);
    panel.setBackgroundColour(label, colours.background);
}

// What the over-range highlighting shows on a channel's indicators now.
bool OverRangeShown(const panel::Panel& panel, uint16_t channel) {
    // "B" counts as over range when any of the three axes is.
    switch (channel) {
        case kChannelB:
            return panel.get(ctl::OverRangeBxT1) || panel.get(ctl::OverRangeByT1) || panel.get(ctl::OverRangeBzT1);
        case kChannelBx: return panel.get(ctl::OverRangeBxT1);
        case kChannelBy: return panel.get(ctl::OverRangeByT1);
        case kChannelBz: return panel.get(ctl::OverRangeBzT1);
        default: return false;
    }
}

ColourPair OverRangePair(bool over) {
    const uint32_t red = HighlightColourInit();
    // Over range swaps the pair: black text on a red background, instead of red text on black.
    return over ? ColourPair{0, red} : ColourPair{red, 0};
}

}  // namespace

uint16_t AlarmGroupSelect(uint16_t displayType, const config::AlarmConfig& settings) {
    switch (displayType) {
        case 1: return settings.AlarmSDev;
        case 2: return settings.AlarmPP;
        default: return settings.AlarmRaw;
    }
}

void AlarmColours(panel::Panel& panel, uint16_t selection, ColourPair colours) {
    switch (selection) {
        case kChannelB:
            for (std::string_view label : kBIndicators) Paint(panel, label, colours);
            break;
        case kChannelBx: Paint(panel, ctl::Bx.label, colours); break;
        case kChannelBy: Paint(panel, ctl::By.label, colours); break;
        case kChannelBz: Paint(panel, ctl::Bz.label, colours); break;
        default: break;
    }
}

bool ShowAlarm(panel::Panel& panel, bool changed, bool alarm) {
    if (!changed) return alarm;
    const uint16_t selection = AlarmGroupSelect(panel.get(ctl::DisplayTypePlot), panel.get(ctl::AlarmConfig));
    for (uint16_t channel : {kChannelB, kChannelBx, kChannelBy, kChannelBz}) {
        ColourPair colours = kNormalColours;
        // On the watched channel, the alarm takes precedence over over-range. For example, with
        // display type 1 and "AlarmSDev" 3, only "By" can take the alarm colours, and it shows
        // over range again once the alarm clears.
        if (channel == selection && alarm)
            colours = kAlarmColours;
        else if (OverRangeShown(panel, channel))
            colours = kOverRangeColours;
        AlarmColours(panel, channel, colours);
    }
    return alarm;
}

uint16_t WatchedAlarmGroup(uint16_t displayType) { return displayType == 1 || displayType == 2 ? displayType : 0; }

void ClearAlarmColours(panel::Panel& panel) {
    // A forced repaint with no alarm returns all four channels to over-range or normal before the
    // two alarm flags are reset.
    ShowAlarm(panel, true, false);
    panel.set(ctl::Alarm, false);
    panel.set(ctl::AlarmT1, false);
}

uint32_t HighlightColourInit() { return 255; }

void HighlightB(panel::Panel& panel, bool changed, bool over) {
    if (!changed) return;
    for (std::string_view label : kBIndicators) Paint(panel, label, OverRangePair(over));
}

bool HighlightBz(panel::Panel& panel, bool changed, bool over) {
    if (changed) Paint(panel, ctl::Bz.label, OverRangePair(over));
    return over;
}

bool HighlightBy(panel::Panel& panel, bool changed, bool over) {
    if (changed) Paint(panel, ctl::By.label, OverRangePair(over));
    return over;
}

bool HighlightBx(panel::Panel& panel, bool changed, bool over) {
    if (changed) Paint(panel, ctl::Bx.label, OverRangePair(over));
    return over;
}

}  // namespace hm::screen
