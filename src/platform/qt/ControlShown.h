#pragma once
// What a control's widget shows, worked out from the control without Qt: the
// text of a value, the value as its kind of widget shows it, and the parts of
// the control its look is made from. The view keeps what it applied last and
// writes a widget again only when these differ, so a control rewritten with
// what it already holds costs nothing on screen.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/panel/Control.h"

namespace hm::qt {

// The text a display shows for a control's value.
std::string ValueText(const panel::Control& c);

// How a control writes its numbers: scientific notation with `decimals` digits
// after the point (6 when the control sets none), fixed with `decimals`
// digits, or else the shortest text that reads back as the same double (an
// integer value as an integer).
struct NumberStyle {
    panel::NumberFormat format = panel::NumberFormat::Plain;
    int decimals = -1;
    bool integer = false;  // the control holds an integer type
    bool operator==(const NumberStyle&) const = default;
};

NumberStyle NumberStyleOf(const panel::Control& c);
std::string FormatNumber(const NumberStyle& style, double number);

// Shorter texts for a number whose own text (FormatNumber) is too wide for its
// box, each no longer than the one before: fewer decimals, as long as two
// significant digits or all whole digits stay, then scientific notation with
// fewer and fewer digits after the point. Each is the number rounded to the
// digits it shows, sign included. None for NaN or infinity.
std::vector<std::string> ShorterNumberTexts(const NumberStyle& style, double number);

// A control's value as its widget shows it; a kind fills only what it shows.
struct ValueShown {
    std::string text;                           // displays and text inputs
    double number = 0.0;                        // inputs, switches, rings, slides, tab pages
    uint32_t onColour = panel::kDefaultColour;  // lamps and buttons
    uint32_t offColour = panel::kDefaultColour;
    std::optional<panel::PictureModel> picture;  // pictures
    // NaN shows as NaN: two NaN numbers are the same.
    bool operator==(const ValueShown& other) const;
};

// How each kind shows its value.
ValueShown ShownAsNothing(const panel::Control& c);
ValueShown ShownAsText(const panel::Control& c);
ValueShown ShownAsLabelledText(const panel::Control& c);  // the label over the value's text
ValueShown ShownAsNumber(const panel::Control& c);
ValueShown ShownAsSwitch(const panel::Control& c);     // 1 or 0, with the on and off colours
ValueShown ShownAsRingIndex(const panel::Control& c);  // the item shown; -1 beyond the items
ValueShown ShownAsPicture(const panel::Control& c);

// The parts of a control that the look of its widget and caption is made of.
// A look property that a widget shows belongs here, or a change of it after
// the window opened never reaches the screen.
struct LookShown {
    panel::Rect rect;
    panel::Font font;
    std::string caption;
    panel::Rect captionRect;
    panel::Font captionFont;
    uint32_t captionColour = panel::kDefaultColour;
    panel::Align captionAlign = panel::Align::Left;
    panel::Align textAlign = panel::Align::Auto;
    std::string buttonText;
    std::vector<std::string> items;
    uint32_t textColour = panel::kDefaultColour, backgroundColour = panel::kDefaultColour;
    uint32_t arrowsColour = panel::kDefaultColour;
    uint32_t fillColour = panel::kDefaultColour, trackColour = panel::kDefaultColour;
    uint32_t thumbColour = panel::kDefaultColour, scaleColour = panel::kDefaultColour;
    panel::Font scaleFont;
    panel::SlideScale scale;
    std::optional<panel::DataRange> dataRange;
    int decimals = -1;
    panel::NumberFormat numberFormat = panel::NumberFormat::Plain;
    bool incrementArrows = true;
    std::vector<panel::Rect> radioDots;
    bool indicator = false;
    uint8_t disabled = panel::kEnabled;
    int tabWidth = 0, tabHeight = 0;
    bool tabsAtBottom = false;
    size_t valueType = 0;  // a number box's limits follow its value's type
    bool operator==(const LookShown&) const = default;
};

LookShown LookOf(const panel::Control& c);

// How far a number box's arrows step: between the control's data range or
// else the limits of its value's type, by the range's increment or else 1.
// Typed entries are not limited by the box; the panel limits them where the
// data range has an increment.
struct NumberLimits {
    double minimum = 0.0, maximum = 0.0, step = 1.0;
    bool operator==(const NumberLimits&) const = default;
};

NumberLimits NumberLimitsOf(const panel::Control& c);

}  // namespace hm::qt
