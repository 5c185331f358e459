/*
 * Lays out the alarm setup panel. Small helpers give each captioned control the dialog font and a
 * black caption. The channel rings share the alarm channel items, and the limit inputs share
 * five-decimal number boxes. Hidden controls then carry the caller's divisors, unit index, unit
 * text and records, and the three buttons are registered for events.
 */
#include "dialogs/SetupAlarmPanel.h"

#include "driver/DialogLook.h"
#include "mainroutine/DisplayRecords.h"

namespace hm::dialogs::setupalarm {

using namespace driver::look;

using panel::Align;
using panel::Control;
using panel::Kind;
using panel::Rect;

namespace {

// The Audio lamp's colours: bright green when on, dark green when off.
constexpr uint32_t kLampOn = panel::Rgb(100, 255, 0);
constexpr uint32_t kLampOff = panel::Rgb(30, 75, 0);
constexpr int kFontSize = kDialogFontSize;

panel::Font Font(int size) { return panel::Font{size, false, {}}; }

// Returns the same control, so callers can set further fields on it.
Control& Captioned(Control& c, std::string caption, Rect box) {
    c.rect = box;
    c.font = Font(kFontSize);
    c.caption = std::move(caption);
    c.captionFont = Font(kFontSize);
    c.captionColour = panel::kBlack;
    return c;
}

void ChannelRing(panel::Panel& p, const ControlId<uint16_t>& id, std::string caption, Rect box) {
    Control& c = Captioned(p.add(id, Kind::TextRing, uint16_t{0}), std::move(caption), box);
    // The ring's value is an index into these items.
    c.items = {config::kAlarmChannelItems.begin(), config::kAlarmChannelItems.end()};
    c.textColour = panel::kBlack;
    c.textAlign = Align::Centre;
}

// The limits show five digits after the point and take any typed value.
void Limit(panel::Panel& p, const ControlId<double>& id, std::string caption, Rect box) {
    Control& c = Captioned(p.add(id, Kind::NumericInput, 0.0), std::move(caption), box);
    c.decimals = 5;
    c.textColour = panel::kBlack;
    c.backgroundColour = kBoxWhite;
    c.arrowsColour = kButtonOff;
}

}  // namespace

// Beep on, every channel index 0 and every limit 0.0.
config::AlarmConfig DefaultDialogSettings() {
    config::AlarmConfig s;
    s.Audio = true;
    s.AlarmRaw = s.AlarmSDev = s.AlarmPP = 0;
    s.MaxRaw = s.MinRaw = s.MaxSDev = s.MinSDev = s.MaxPP = s.MinPP = 0.0;
    return s;
}

std::unique_ptr<panel::Panel> SetupAlarmPanelData(panel::Runtime& runtime) {
    auto panelPtr = std::make_unique<panel::Panel>(runtime, "SetupAlarm");
    panel::Panel& p = *panelPtr;
    p.backgroundColour = kDialogGrey;

    Control& heading = p.add(DisplaySettings, Kind::StringDisplay, std::string{});
    heading.rect = {22, 14, 156, 27};
    heading.font = Font(22);
    heading.backgroundColour = kTextBoxGrey;
    heading.textColour = panel::kBlack;

    // A switch drawn as a square lamp, without text.
    Control& audio = Captioned(p.add(Audio, Kind::Button, true), "Audio", {185, 24, 27, 12});
    audio.onColour = kLampOn;
    audio.offColour = kLampOff;

    // The columns for raw, sDev and P-P sit at x 21, 99 and 177, and each column's limit boxes sit
    // two units to the right of its ring.
    ChannelRing(p, AlarmRaw, "Raw", {21, 76, 44, 16});
    ChannelRing(p, AlarmSDev, "sDev", {99, 76, 44, 16});
    ChannelRing(p, AlarmPP, "P-P", {177, 76, 44, 16});
    Limit(p, MinRaw, "Min", {23, 117, 40, 15});
    Limit(p, MinSDev, "Min", {101, 117, 40, 15});
    Limit(p, MinPP, "Min", {179, 117, 40, 15});
    Limit(p, MaxRaw, "Max", {23, 153, 40, 15});
    Limit(p, MaxSDev, "Max", {101, 153, 40, 15});
    Limit(p, MaxPP, "Max", {179, 153, 40, 15});
    DialogButton(p, Help, "Help", {15, 186, 45, 18});
    DialogButton(p, Cancel, "Cancel", {119, 186, 48, 18});
    DialogButton(p, OK, "OK", {179, 186, 48, 18});

    // Empty until SetupAlarm copies the caller's list in; left empty, AlarmDivisor would give 1.0
    // for any unit.
    HiddenControl(p, Divisors, Kind::Array, std::vector<double>{});
    // Its own items are never shown; the index passes through whatever they are.
    HiddenControl(p, UnitsNum, Kind::TextRing, uint8_t{0}).items = {"T", "MT", "UT", "GAUSs", "MGAUss"};
    HiddenControl(p, Divisor, Kind::NumericDisplay, 0.0);
    HiddenControl(p, UnitText, Kind::StringDisplay, std::string{});
    // Both records hold DefaultDialogSettings until SetupAlarm copies the caller's record into
    // SettingsIn; SettingsOut changes only on OK or Cancel.
    HiddenControl(p, SettingsIn, Kind::Record, DefaultDialogSettings());
    HiddenControl(p, SettingsOut, Kind::Record, DefaultDialogSettings());

    p.registerEvents({std::string(OK.label), std::string(Cancel.label), std::string(Help.label)});
    p.setCloseButton(std::string(Cancel.label));  // closing the window drops the edits
    return panelPtr;
}

}  // namespace hm::dialogs::setupalarm
