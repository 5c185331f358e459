#include "dialogs/SetupAlarmPanel.h"

namespace hm::dialogs::setupalarm {

using panel::Align;
using panel::Control;
using panel::Kind;
using panel::Rect;

namespace {

constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return r | (g << 8) | (b << 16); }

constexpr uint32_t kPanelGrey = Rgb(240, 240, 240);
constexpr uint32_t kHeadingGrey = Rgb(210, 210, 210);
constexpr uint32_t kBoxWhite = Rgb(250, 250, 250);
constexpr uint32_t kButtonOff = Rgb(188, 188, 188);
constexpr uint32_t kButtonOn = Rgb(150, 150, 150);
constexpr uint32_t kLampOn = Rgb(100, 255, 0);
constexpr uint32_t kLampOff = Rgb(30, 75, 0);
constexpr int kFontSize = 12;

panel::Font Font(int size) { return panel::Font{size, false, {}}; }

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
    c.items = {"OFF", "B", "Bx", "By", "Bz"};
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

void Button(panel::Panel& p, const ControlId<bool>& id, std::string text, Rect box) {
    Control& c = p.add(id, Kind::Button, false);
    c.rect = box;
    c.font = Font(kFontSize);
    c.buttonText = std::move(text);
    c.textAlign = Align::Centre;
    c.textColour = panel::kBlack;
    c.offColour = kButtonOff;
    c.onColour = kButtonOn;
}

template <class T>
Control& Hidden(panel::Panel& p, const ControlId<T>& id, Kind kind, const T& def) {
    Control& c = p.add(id, kind, def);
    c.hiddenState = true;
    c.visible = false;
    return c;
}

}  // namespace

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
    p.backgroundColour = kPanelGrey;

    Control& heading = p.add(DisplaySettings, Kind::StringDisplay, std::string{});
    heading.rect = {22, 14, 156, 27};
    heading.font = Font(22);
    heading.backgroundColour = kHeadingGrey;
    heading.textColour = panel::kBlack;

    // A switch drawn as a square lamp, without text.
    Control& audio = Captioned(p.add(Audio, Kind::Button, true), "Audio", {185, 24, 27, 12});
    audio.onColour = kLampOn;
    audio.offColour = kLampOff;

    ChannelRing(p, AlarmRaw, "Raw", {21, 76, 44, 16});
    ChannelRing(p, AlarmSDev, "sDev", {99, 76, 44, 16});
    ChannelRing(p, AlarmPP, "P-P", {177, 76, 44, 16});
    Limit(p, MinRaw, "Min", {23, 117, 40, 15});
    Limit(p, MinSDev, "Min", {101, 117, 40, 15});
    Limit(p, MinPP, "Min", {179, 117, 40, 15});
    Limit(p, MaxRaw, "Max", {23, 153, 40, 15});
    Limit(p, MaxSDev, "Max", {101, 153, 40, 15});
    Limit(p, MaxPP, "Max", {179, 153, 40, 15});
    Button(p, Help, "Help", {15, 186, 45, 18});
    Button(p, Cancel, "Cancel", {119, 186, 48, 18});
    Button(p, OK, "OK", {179, 186, 48, 18});

    Hidden(p, Divisors, Kind::Array, std::vector<double>{});
    // Its own items are never shown; the index passes through whatever they are.
    Hidden(p, UnitsNum, Kind::TextRing, uint8_t{0}).items = {"T", "MT", "UT", "GAUSs", "MGAUss"};
    Hidden(p, Divisor, Kind::NumericDisplay, 0.0);
    Hidden(p, UnitText, Kind::StringDisplay, std::string{});
    Hidden(p, SettingsIn, Kind::Record, DefaultDialogSettings());
    Hidden(p, SettingsOut, Kind::Record, DefaultDialogSettings());

    p.registerEvents({std::string(OK.label), std::string(Cancel.label), std::string(Help.label)});
    return panelPtr;
}

}  // namespace hm::dialogs::setupalarm
