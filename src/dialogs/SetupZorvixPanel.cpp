/*
 * Builds the setup dialog's panel. Small helpers add each value control with its box, colours,
 * number format and data range, and then place its caption relative to that box. The timing inputs
 * start with fixed ranges here; the trigger-mode rules later rewrite those ranges and enabled
 * states. Hidden controls carry the record, error and resource in and out. RippleCount holds the
 * number of self-raised events still to be skipped. Value-change events are registered for the
 * editable timing fields, averaging and the three buttons, and closing the window counts as
 * Cancel.
 */
#include "dialogs/SetupZorvixPanel.h"

#include <vector>

#include "dialogs/TriggerRules.h"
#include "driver/ConfigLimits.h"
#include "driver/DialogLook.h"
#include "driver/ZorvixConfigSteps.h"

namespace hm::dialogs::setupzorvix {

using namespace driver::look;

using panel::Align;
using panel::Control;
using panel::Kind;
using panel::Rect;

namespace {

constexpr uint32_t kRadioGrey = panel::Rgb(179, 179, 179);
constexpr int kFontSize = kDialogFontSize;
// Height of every caption and free text, including those placed by TextBeside.
constexpr int kTextHeight = 12;

// The texts beside a control are placed relative to its value box.
Rect TextBeside(Rect box, int x, int y, int width) { return {x - box.x, y - box.y, width, kTextHeight}; }

// `place` is relative to the control's own rect, as TextBeside makes it. The value font gets the
// same plain size as the caption, so both read alike.
void Texts(Control& c, std::string text, Rect place, Align align = Align::Left) {
    c.caption = std::move(text);
    c.captionRect = place;
    c.captionFont = panel::Font{kFontSize, false, {}};
    c.captionColour = panel::kBlack;
    c.captionAlign = align;
    c.font = panel::Font{kFontSize, false, {}};
}

// No data range is set here: callers that need limits add one. With the arrows off, the value
// changes only by typing.
template <class T>
Control& Number(panel::Panel& p, const ControlId<T>& id, const T& def, Rect box) {
    Control& c = p.add(id, Kind::NumericInput, def);
    c.rect = box;
    c.textColour = panel::kBlack;
    c.backgroundColour = kBoxWhite;
    c.incrementArrows = false;
    return c;
}

// "Period (s)", "Timer Rate" and "Block Rate": 2.79 shows as 2.7900E+0.
Control& Scientific(panel::Panel& p, const ControlId<double>& id, double def, Rect box, double lo, double hi) {
    Control& c = Number(p, id, def, box);
    c.numberFormat = panel::NumberFormat::Scientific;
    c.decimals = 4;
    c.dataRange = panel::DataRange{lo, hi, 0.0};  // no increment: typed values are taken as typed
    return c;
}

// The control starts at item 0. Items and dots pair up by position, so both lists must run in the
// same order.
Control& Radios(panel::Panel& p, const ControlId<uint16_t>& id, Rect box, std::vector<std::string> items,
                std::vector<Rect> dots) {
    Control& c = p.add(id, Kind::Enumeration, uint16_t{0});
    c.rect = box;
    c.items = std::move(items);
    c.radioDots = std::move(dots);
    c.backgroundColour = kRadioGrey;
    c.textColour = panel::kBlack;
    return c;
}

// A text of its own, not tied to a value ("Timer" left of the period, "Block"
// left of the size).
void FreeText(panel::Panel& p, std::string_view label, std::string text, Rect place) {
    // The caption fills the whole rect width and is right-aligned, so it ends against the field it
    // labels.
    Control& c = p.addWithoutValue(label, Kind::Decoration);
    c.rect = place;
    Texts(c, std::move(text), {0, 0, place.width, kTextHeight}, Align::Right);
}

}  // namespace

// The record's defaults are those of the driver routine's input that the
// dialog hands it to.
config::ZorvixConfig DefaultDialogRecord() { return driver::DefaultZorvixConfigInput(); }

std::unique_ptr<panel::Panel> SetupZorvixPanelData(panel::Runtime& runtime) {
    auto panelPtr = std::make_unique<panel::Panel>(runtime, "SetupZorvix");
    panel::Panel& p = *panelPtr;
    p.backgroundColour = kDialogGrey;

    // Value boxes as {x, y, width, height}; every caption below is placed from one of them.
    const Rect periodBox{103, 20, 50, 15}, rateBox{169, 20, 56, 15};
    const Rect sizeBox{103, 56, 50, 15}, blockRateBox{169, 56, 56, 15};
    const Rect timeoutBox{101, 86, 124, 15}, averagingBox{103, 116, 122, 15};
    const Rect triggerBox{101, 138, 126, 78}, compressionBox{101, 222, 126, 24};

    // Caption worked through TextBeside: periodBox {103, 20} with x 101, y 5 gives {-2, -15, 37,
    // 12}, that is 2 px left of the box and 15 px above it.
    Texts(Scientific(p, Period, 2.79, periodBox, 0.000435, 2.79), "Period (s)", TextBeside(periodBox, 101, 5, 37));
    Texts(Scientific(p, TimerRate, 10.0, rateBox, 0.3584, 2300.0), "Rate (Hz)", TextBeside(rateBox, 167, 5, 36));
    // Size uses the same limits that BlockRateEdited falls back to when the control has no range.
    Control& size = Number(p, Size, uint16_t{100}, sizeBox);
    size.dataRange = panel::DataRange{kSizeMin, kSizeMax, 1.0};
    Texts(size, "Size", TextBeside(sizeBox, 101, 41, 16));
    Texts(Scientific(p, BlockRate, 10.0, blockRateBox, 0.3584, 8192.0), "Rate (Hz)",
          TextBeside(blockRateBox, 167, 41, 36));
    // The time-out field gets no data range.
    Texts(Number(p, TimeoutMs, uint32_t{100}, timeoutBox), "Timeout (ms)", TextBeside(timeoutBox, 38, 84, 51));
    // A typed averaging count outside the probe's range becomes its nearest limit.
    Control& averaging = Number(p, Averaging, uint16_t{10}, averagingBox);
    averaging.dataRange = panel::DataRange{config::kAvgCountMin, config::kAvgCountMax, 1.0};
    Texts(averaging, "Averaging", TextBeside(averagingBox, 49, 115, 40));
    FreeText(p, "Timer", "Timer", {66, 18, 23, kTextHeight});
    FreeText(p, "Block", "Block", {68, 54, 21, kTextHeight});

    // Four trigger dots in one column, 18 px apart. The item index follows the kTriggerItemTexts
    // order, which TriggerModeLimitsFor casts to TriggerItem.
    Texts(Radios(p, Trigger, triggerBox, {kTriggerItemTexts.begin(), kTriggerItemTexts.end()},
                 {{207, 145, 6, 6}, {207, 163, 6, 6}, {207, 181, 6, 6}, {207, 199, 6, 6}}),
          "Trigger", TextBeside(triggerBox, 61, 140, 28));
    // Three compression dots in one row, 39 px apart. The chosen index is the record's Compression
    // value.
    Texts(Radios(p, Compression, compressionBox,
                 {config::kCompressionItemTexts.begin(), config::kCompressionItemTexts.end()},
                 {{129, 228, 6, 6}, {168, 228, 6, 6}, {207, 228, 6, 6}}),
          "Compression", TextBeside(compressionBox, 38, 229, 51));

    DialogButton(p, Help, "Help", {11, 258, 48, 18});
    DialogButton(p, Cancel, "Cancel", {119, 258, 48, 18});
    DialogButton(p, OK, "OK", {179, 258, 48, 18});

    // These controls carry the dialog's inputs and outputs without being shown; both records start
    // at the driver routine's default input.
    HiddenControl(p, ConfigIn, Kind::Record, DefaultDialogRecord());
    HiddenControl(p, ConfigOut, Kind::Record, DefaultDialogRecord());
    HiddenControl(p, ErrorIn, Kind::ErrorRecordKind, sys::ErrorRecord{});
    HiddenControl(p, ErrorOut, Kind::ErrorRecordKind, sys::ErrorRecord{});
    HiddenControl(p, VisaResourceIn, Kind::ResourceName, std::string{});
    HiddenControl(p, DupVisaResource, Kind::ResourceName, std::string{});
    // A count of 0 means the first user edit is acted on rather than counted down.
    HiddenControl(p, RippleCount, Kind::NumericDisplay, uint16_t{0});

    // "Averaging" only so that the greyed fields of "Immediate" follow it.
    p.registerEvents({std::string(Trigger.label), std::string(Period.label), std::string(TimerRate.label),
                      std::string(Size.label), std::string(BlockRate.label), std::string(Averaging.label),
                      std::string(OK.label), std::string(Cancel.label), std::string(Help.label)});
    p.setCloseButton(std::string(Cancel.label));  // closing the window drops the edits
    return panelPtr;
}

}  // namespace hm::dialogs::setupzorvix
