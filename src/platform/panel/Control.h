#pragma once
// One control of a panel: its label, kind, value, default and properties.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/panel/Charts.h"
#include "platform/panel/Value.h"

namespace hm::panel {

enum class Kind : uint8_t {
    NumericDisplay,
    NumericInput,
    StringDisplay,
    StringInput,
    Button,  // push button, with or without text
    CircularLED,
    SquareLED,
    CheckBox,
    TextRing,     // value = index of the selected item
    Enumeration,  // fixed items, value = index
    Slide,        // horizontal slide with a scale
    WaveformChart,
    XYGraph,
    Picture,
    TabControl,  // value = page index
    Array,       // array of doubles
    Record,      // a record held whole
    TimeStampKind,
    ErrorRecordKind,
    ResourceName,  // VISA resource name
    Decoration,    // title image and other drawn parts without a value
};

// Whether a kind lets the user change its value.
bool IsUserInput(Kind kind);

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
};

// Font heights are nominal pixels at 96 dots per inch; an empty face is the
// run-time's standard face.
struct Font {
    int pointSize = 8;
    bool bold = false;
    std::string face;
    bool operator==(const Font&) const = default;
};

// How a number shows: as its type does (with `decimals` when set), or in
// scientific notation with `decimals` digits after the point, as
// sys::FormatScientific writes it ("2.7900E+0").
enum class NumberFormat : uint8_t { Plain, Scientific };

// Horizontal placement of a text in its box; Auto is the kind's usual one
// (numbers right, texts left, buttons and rings centred).
enum class Align : uint8_t { Auto, Left, Centre, Right };

struct SlideScale {
    double minimum = 0.0, maximum = 10.0;
    double markerStart = 0.0, markerStep = 2.0;
    bool operator==(const SlideScale&) const = default;
};

// A numeric input with an increment above 0 limits what the user types to
// [minimum, maximum]; without one, typed values are taken as they are. Values
// the program writes are never limited.
struct DataRange {
    double minimum = 0.0, maximum = 0.0, increment = 0.0;
    bool operator==(const DataRange&) const = default;
};

// Disabled states of a control.
inline constexpr uint8_t kEnabled = 0;
inline constexpr uint8_t kDisabled = 1;        // takes no input, looks as usual
inline constexpr uint8_t kDisabledGreyed = 2;  // takes no input, drawn greyed

// Colours are one number with red in the low byte, green next, then blue.
constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return r | (g << 8) | (b << 16); }
inline constexpr uint32_t kBlack = 0x000000;
inline constexpr uint32_t kRed = 0x0000FF;
inline constexpr uint32_t kWhite = 0xFFFFFF;
inline constexpr uint32_t kDefaultColour = 0xFFFFFFFFu;  // "the look's own colour"

struct Control {
    std::string label;
    Kind kind = Kind::NumericDisplay;
    Value value;
    Value defaultValue;

    // Looks
    std::string caption;       // shown in place of the label; empty: none shown
    std::string buttonText;    // text on a button or check box
    int page = -1;             // tab page that owns it; -1: on the panel itself
    bool hiddenState = false;  // a hidden state control, never shown
    Rect rect;
    Font font;

    // Properties
    bool visible = true;
    uint8_t disabled = kEnabled;  // kEnabled, kDisabled or kDisabledGreyed
    uint32_t textColour = kDefaultColour;
    uint32_t backgroundColour = kDefaultColour;
    uint32_t onColour = kDefaultColour, offColour = kDefaultColour;  // Boolean lamps and buttons
    std::optional<DataRange> dataRange;
    std::vector<std::string> items;  // ring and enumeration item texts
    SlideScale scale;

    // Looks a view needs beyond geometry and colours. A caption may hold line
    // feeds; its box is placed relative to the control's top left corner (a
    // width of 0 sizes the box to the text).
    Rect captionRect{0, -14, 0, 12};
    Font captionFont;
    uint32_t captionColour = kDefaultColour;
    Align captionAlign = Align::Left;
    Align textAlign = Align::Auto;
    int decimals = -1;  // digits after the point of a number; -1: as many as needed
    NumberFormat numberFormat = NumberFormat::Plain;
    bool incrementArrows = true;             // a numeric input's increment and decrement arrows
    uint32_t arrowsColour = kDefaultColour;  // increment and decrement arrows of a numeric input
    // An enumeration drawn as a group of radio buttons: one dot per item, in
    // panel coordinates, with the item's text right-aligned just left of it.
    // Empty: a drop-down ring.
    std::vector<Rect> radioDots;
    bool indicator = false;  // shows its value but takes no input (a slide used as a bar)
    // A string display that shows its text as lines in a box with a vertical
    // scroll bar, for texts longer than the box.
    bool scrollBar = false;
    // Slides: the filled part, the track, the knob with the track's frame, and
    // the scale's markers and labels.
    uint32_t fillColour = kDefaultColour, trackColour = kDefaultColour, thumbColour = kDefaultColour;
    Font scaleFont{7, false, {}};
    uint32_t scaleColour = kDefaultColour;
    // Tab controls: the tab strip. A tab width of 0 shares the width equally.
    int tabWidth = 0, tabHeight = 20;
    bool tabsAtBottom = false;

    // Charts and pictures
    std::shared_ptr<WaveformChartModel> chart;
    std::shared_ptr<XYGraphModel> xy;
    std::shared_ptr<PictureModel> picture;

    uint64_t revision = 0;  // bumped on every change, so a view redraws only what changed

    // The text of the selected item of a ring, "" when the value lies beyond its items.
    std::string itemText() const;
};

}  // namespace hm::panel
