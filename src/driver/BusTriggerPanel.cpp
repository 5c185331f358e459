#include "driver/BusTriggerPanel.h"

#include "driver/DialogLook.h"

namespace hm::driver::bustrig {

using panel::Align;
using panel::Control;
using panel::Kind;
using panel::Rect;

namespace {

using namespace look;

constexpr panel::Font kDialogFont{kDialogFontSize, false, {}};
constexpr int kTextHeight = 12;

// A value shown with its label as a caption, placed relative to the value's
// box, in the dialog's font.
template <class T>
Control& Shown(panel::Panel& p, const ControlId<T>& id, Kind kind, const T& def, Rect place, Rect captionPlace,
               Align captionAlign = Align::Left) {
    Control& c = p.add(id, kind, def);
    c.rect = place;
    c.font = kDialogFont;
    c.textColour = panel::kBlack;
    c.caption = std::string(id.label);
    c.captionRect = captionPlace;
    c.captionFont = kDialogFont;
    c.captionColour = panel::kBlack;
    c.captionAlign = captionAlign;
    return c;
}

// A caption right-aligned just left of its box, on the box's line.
Rect LeftOf(int width) { return {-width - 4, 0, width, kTextHeight}; }
// A caption just above its box.
constexpr Rect kAbove{0, -kTextHeight - 2, 0, kTextHeight};

}  // namespace

std::unique_ptr<panel::Panel> BusTriggerPanelData(panel::Runtime& runtime) {
    auto panelPtr = std::make_unique<panel::Panel>(runtime, "Bus Trigger");
    panel::Panel& p = *panelPtr;
    p.backgroundColour = kDialogGrey;

    DialogButton(p, Help, "Help", {12, 72, 42, 18});
    DialogButton(p, Cancel, "Cancel", {66, 72, 48, 18});
    DialogButton(p, HoldIn, "Hold", {125, 72, 42, 18});
    DialogButton(p, Trigger, "Trigger", {180, 72, 48, 18});
    // An indicator that looks like the "Hold" button: disabled without greying,
    // so the user sees it but cannot press it.
    DialogButton(p, HoldOut, "Hold", {126, 102, 42, 18}).disabled = panel::kDisabled;

    // "Triggers" sits 14 pixels from the top: its caption goes left of it, where
    // it is not cut by the window's edge; "No. requested" below it likewise.
    Shown(p, Triggers, Kind::NumericDisplay, uint16_t{0}, {146, 14, 80, 12}, LeftOf(60), Align::Right)
        .backgroundColour = kTextBoxGrey;
    Shown(p, NoRequested, Kind::NumericInput, uint16_t{0}, {146, 44, 80, 12}, LeftOf(70), Align::Right)
        .backgroundColour = kBoxWhite;
    // Wide and high enough for its number in the dialog's font.
    Shown(p, TimeoutMs, Kind::NumericInput, int32_t{0}, {23, 26, 60, 15}, kAbove).backgroundColour = kBoxWhite;
    // The boxes of the error records show their label themselves.
    for (const auto& [id, place] :
         {std::pair{ErrorIn, Rect{54, 191, 67, 60}}, std::pair{ErrorOut, Rect{168, 191, 63, 54}}}) {
        Control& c = p.add(id, Kind::ErrorRecordKind, sys::ErrorRecord{});
        c.rect = place;
        c.font = kDialogFont;
        c.textColour = panel::kBlack;
    }

    for (const auto& id : {VisaResourceIn, DupVisaResource}) {
        Control& c = p.add(id, Kind::ResourceName, std::string{});
        c.visible = false;
    }

    p.registerEvents({std::string(Cancel.label), std::string(Trigger.label), std::string(Help.label)});
    // Closing the window aborts the block like "Cancel".
    p.setCloseButton(std::string(Cancel.label));
    return panelPtr;
}

}  // namespace hm::driver::bustrig
