#include "driver/BusTriggerPanel.h"

namespace hm::driver::bustrig {

using panel::Control;
using panel::Kind;
using panel::Rect;

namespace {

Control& Button(panel::Panel& p, const ControlId<bool>& id, std::string text, Rect place) {
    Control& c = p.add(id, Kind::Button, false);
    c.buttonText = std::move(text);
    c.rect = place;
    return c;
}

template <class T>
Control& Shown(panel::Panel& p, const ControlId<T>& id, Kind kind, const T& def, Rect place) {
    Control& c = p.add(id, kind, def);
    c.caption = std::string(id.label);
    c.rect = place;
    return c;
}

}  // namespace

std::unique_ptr<panel::Panel> BusTriggerPanelData(panel::Runtime& runtime) {
    auto panelPtr = std::make_unique<panel::Panel>(runtime, "Bus Trigger");
    panel::Panel& p = *panelPtr;

    Button(p, Help, "Help", {12, 72, 42, 18});
    Button(p, Cancel, "Cancel", {66, 72, 48, 18});
    Button(p, HoldIn, "Hold", {125, 72, 42, 18});
    Button(p, Trigger, "Trigger", {180, 72, 48, 18});
    // An indicator that looks like the "Hold" button: disabled without greying,
    // so the user sees it but cannot press it.
    Button(p, HoldOut, "Hold", {126, 102, 42, 18}).disabled = panel::kDisabled;

    Shown(p, Triggers, Kind::NumericDisplay, uint16_t{0}, {146, 14, 80, 12});
    Shown(p, NoRequested, Kind::NumericInput, uint16_t{0}, {146, 44, 80, 12});
    Shown(p, TimeoutMs, Kind::NumericInput, int32_t{0}, {23, 26, 23, 8});
    Shown(p, ErrorIn, Kind::ErrorRecordKind, sys::ErrorRecord{}, {54, 191, 67, 60});
    Shown(p, ErrorOut, Kind::ErrorRecordKind, sys::ErrorRecord{}, {168, 191, 63, 54});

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
