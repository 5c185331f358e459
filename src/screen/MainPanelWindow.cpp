/*
 * Lays out the panel built by MainPanelData: positions, fonts, colours and captions for the top
 * row, the message overlay, each page's controls and the plots. It then parks the hidden state
 * controls outside the pages. MainPanelWindow first checks that every label in
 * MainPanelEventLabels exists. Only then does it lay out the panel and register those labels for
 * events, so a missing control returns an error record and leaves the panel untouched. Each helper
 * starts from Place and then adds one look: push button, red-on-black display, ring, lamp, number
 * input or slide. BottomRow gives every page the same bottom row.
 */
#include "screen/MainPanelWindow.h"

#include <string_view>

#include "screen/MainPanelControls.h"

namespace hm::screen {

namespace {

using panel::Align;
using panel::Control;
using panel::LabelFormat;
using panel::Rgb;

// Colours are packed by Rgb; black is written directly as 0.
constexpr uint32_t kPanelGrey = Rgb(240, 240, 240);
constexpr uint32_t kPageBlue = Rgb(0, 0, 136);
constexpr uint32_t kYellow = Rgb(255, 255, 0);
constexpr uint32_t kRed = Rgb(255, 0, 0);
constexpr uint32_t kBlack = 0;
constexpr uint32_t kWhite = Rgb(255, 255, 255);
constexpr uint32_t kInputWhite = Rgb(250, 250, 250);
constexpr uint32_t kButtonOff = Rgb(188, 188, 188);
constexpr uint32_t kButtonOn = Rgb(150, 150, 150);
constexpr uint32_t kCaptionGrey = Rgb(170, 170, 170);
constexpr uint32_t kLightGrey = Rgb(188, 188, 188);
// Font height that Place gives every control's text and caption.
constexpr int kDefaultFont = 12;

// The tab strip sits along the bottom edge of the tab control: the pages' own
// controls reach up to y = 21 at the top, leaving no room there, while below
// the bottom row (which ends at y = 294) the tab control runs on to y = 321.
constexpr int kTabHeight = 25;
// Four tabs of 59 take 236 of the tab control's 240 width.
constexpr int kTabWidth = 59;

// Hidden state controls lie outside the window, in a grid of their own.
constexpr int kHiddenX = 260, kHiddenY = 330;

panel::Font FontOf(int height, bool bold = false, std::string face = {}) {
    return panel::Font{height, bold, std::move(face)};
}

// Every layout helper starts here. It finds the control by label and replaces its rectangle, text
// font, caption font and caption colour, overwriting any earlier values.
Control& Place(panel::Panel& p, std::string_view label, panel::Rect r) {
    Control& c = p.edit(label);
    c.rect = r;
    c.font = FontOf(kDefaultFont);
    c.captionFont = FontOf(kDefaultFont);
    c.captionColour = kCaptionGrey;
    return c;
}

// Replaces the whole caption look: box, font height, alignment and colour.
void Caption(Control& c, panel::Rect box, int font, Align align = Align::Left, uint32_t colour = kCaptionGrey) {
    c.captionRect = box;
    c.captionFont = FontOf(font);
    c.captionAlign = align;
    c.captionColour = colour;
}

// A label shown beside its control: the caption is the label itself.
void ShownLabel(Control& c, panel::Rect box, int font, Align align = Align::Left) {
    // A caption given at build time is kept; only an empty caption falls back to the label.
    if (c.caption.empty()) c.caption = c.label;
    Caption(c, box, font, align);
}

// Grey when off and `on` when pressed, with black centred text; Hold and Record pass red and
// Review passes yellow for their on state.
Control& PushButton(panel::Panel& p, std::string_view label, panel::Rect r, uint32_t on = kButtonOn) {
    Control& c = Place(p, label, r);
    c.textAlign = Align::Centre;
    c.offColour = kButtonOff;
    c.onColour = on;
    c.textColour = kBlack;
    return c;
}

// The field displays: red, right-aligned digits on black with three decimals.
Control& RedOnBlack(panel::Panel& p, std::string_view label, panel::Rect r, int font) {
    Control& c = Place(p, label, r);
    c.textColour = kRed;
    c.backgroundColour = kBlack;
    c.font = FontOf(font);
    c.textAlign = Align::Right;
    c.decimals = 3;
    return c;
}

Control& Ring(panel::Panel& p, std::string_view label, panel::Rect r) {
    Control& c = Place(p, label, r);
    c.textColour = kBlack;
    c.textAlign = Align::Centre;
    return c;
}

// Lamps set only their two colours; RunTimeState later overwrites the Rate lamps' colours with
// RateLampColours.
Control& Lamp(panel::Panel& p, std::string_view label, panel::Rect r, uint32_t off, uint32_t on) {
    Control& c = Place(p, label, r);
    c.offColour = off;
    c.onColour = on;
    return c;
}

// Black text on near-white with grey arrows; the block numbers use 0 decimals and "Target
// Frequency" uses 3.
Control& NumberInput(panel::Panel& p, std::string_view label, panel::Rect r, int font, Align align, int decimals) {
    Control& c = Place(p, label, r);
    c.textColour = kBlack;
    c.backgroundColour = kInputWhite;
    c.arrowsColour = kButtonOff;
    c.font = FontOf(font);
    c.textAlign = align;
    c.decimals = decimals;
    return c;
}

// Every slide fills in red; the track, scale and thumb colours vary with its use.
Control& Slide(panel::Panel& p, std::string_view label, panel::Rect r, uint32_t track, int scaleFont,
               uint32_t scaleColour, uint32_t thumb) {
    Control& c = Place(p, label, r);
    c.fillColour = kRed;
    c.trackColour = track;
    c.scaleFont = FontOf(scaleFont);
    c.scaleColour = scaleColour;
    c.thumbColour = thumb;
    return c;
}

// The over-range bars are thermometers: they show a value and take no input.
void OverRangeBar(panel::Panel& p, std::string_view label, panel::Rect r, uint32_t track) {
    // Scale font height 7, black scale and white thumb.
    Slide(p, label, r, track, 7, kBlack, kWhite).indicator = true;
}

// Both block slides share a dark grey track and a near-white thumb; only their caption boxes
// differ.
void BlockSlide(panel::Panel& p, std::string_view label, panel::Rect r, panel::Rect captionBox) {
    Control& c = Slide(p, label, r, Rgb(102, 102, 102), kDefaultFont, kCaptionGrey, kInputWhite);
    Caption(c, captionBox, kDefaultFont);
}

// The bottom row of a page: the field magnitude, the units ring, the rate lamp
// and the Hold button.
void BottomRow(panel::Panel& p, std::string_view b, std::string_view units, std::string_view rate,
               std::string_view hold, panel::Rect rateRect) {
    // The Numeric page passes no magnitude label, because its "B (Num)" display sits large at the
    // top instead.
    if (!b.empty()) {
        Control& c = RedOnBlack(p, b, {15, 276, 61, 16}, 15);
        Caption(c, {-9, -2, 7, 15}, 14, Align::Left, kLightGrey);
    }
    // The units ring and Hold button sit in the same place on every page. Only the rate lamp's
    // rectangle is passed in: x = 48 on the Numeric page, x = 178 on the others.
    Caption(Ring(p, units, {111, 276, 64, 16}), {-28, -1, 24, 15}, 14, Align::Right);
    Lamp(p, rate, rateRect, kBlack, kRed);
    PushButton(p, hold, {191, 274, 39, 18}, kRed);
}

void TopRowAndOverlay(panel::Panel& p) {
    using namespace ctl;
    Control& title = p.edit("Title");
    title.rect = {0, -1, 482, 34};

    Control& version = Place(p, Version.label, {146, 0, 38, 15});
    version.textColour = kBlack;
    version.backgroundColour = kWhite;
    version.textAlign = Align::Centre;
    PushButton(p, Keyboard.label, {186, 0, 18, 17});
    PushButton(p, Help.label, {204, -1, 19, 17});
    PushButton(p, Stop.label, {222, -1, 18, 17});

    // The tab control spans 0 to 240 across and 16 to 321 down, which takes in every page's
    // controls.
    Control& tabs = Place(p, TabControl.label, {0, 16, 240, 305});
    tabs.textColour = kYellow;
    tabs.backgroundColour = kPageBlue;
    tabs.tabWidth = kTabWidth;
    tabs.tabHeight = kTabHeight;
    tabs.tabsAtBottom = true;

    // The box holds the longest message (the thirteen lines of the review
    // warning) centred above "CLOSE", which sits in the box's bottom band, also
    // in a font a little wider than Arial; the pages' bottom row stays in view.
    Control& message = Place(p, Message.label, {20, 38, 200, 230});
    message.textColour = kRed;
    message.backgroundColour = kYellow;
    message.font = FontOf(14, true, "Arial");
    message.textAlign = Align::Centre;
    PushButton(p, Close.label, {93, 246, 55, 17});
}

void NumericPage(panel::Panel& p) {
    using namespace ctl;
    Caption(RedOnBlack(p, BNum.label, {72, 40, 135, 35}, 34), {-17, -1, 13, 28}, 27, Align::Right, kLightGrey);
    Caption(RedOnBlack(p, Bx.label, {122, 105, 85, 19}, 18), {-20, 0, 11, 13}, 13, Align::Right);
    Caption(RedOnBlack(p, By.label, {122, 141, 85, 19}, 18), {-20, 0, 11, 13}, 13, Align::Right);
    Caption(RedOnBlack(p, Bz.label, {122, 177, 85, 19}, 18), {-20, 0, 11, 13}, 13, Align::Right);
    // Two captions, "Peak" above "A", in one box of two lines.
    Control& peakA = RedOnBlack(p, PeakAmplitude.label, {122, 105, 85, 19}, 18);
    // Replaces the one-word caption "Peak" from the build with two lines, drawn in a box 55 high.
    peakA.caption = "Peak\nA";
    Caption(peakA, {-40, -18, 29, 55}, 18, Align::Right);
    Caption(RedOnBlack(p, PeakFrequency.label, {122, 141, 85, 19}, 18), {-19, 3, 8, 19}, 18, Align::Left, kLightGrey);
    Control& target = NumberInput(p, TargetFrequency.label, {122, 177, 85, 19}, 18, Align::Right, 3);
    Caption(target, {-60, 3, 48, 19}, 18);

    // The Max buttons light green when on.
    const uint32_t maxOn = Rgb(100, 255, 0);
    Caption(PushButton(p, MaxB.label, {210, 47, 19, 18}, maxOn), {-6, -24, 25, 19}, 18);
    PushButton(p, MaxBx.label, {211, 104, 19, 18}, maxOn);
    PushButton(p, MaxBy.label, {211, 140, 19, 18}, maxOn);
    PushButton(p, MaxBz.label, {211, 176, 19, 18}, maxOn);

    Place(p, Direction3D, {13, 39, 37, 198}).backgroundColour = Rgb(169, 179, 203);
    Ring(p, RefAxis3D.label, {15, 237, 34, 16});
    OverRangeBar(p, OverRangeNum.label, {73, 237, 90, 16}, Rgb(169, 179, 203));
    Ring(p, DisplayTypeNum.label, {186, 237, 44, 16});

    // Only the Numeric page's rate lamp gets a caption of its own.
    BottomRow(p, {}, UnitsNum.label, RateNum.label, HoldNum.label, {48, 279, 8, 8});
    Caption(p.edit(RateNum.label), {-27, -2, 21, 15}, 14, Align::Right);
}

// Shared look of the two waveform charts; the XY graph sets the same fields by hand because its
// model is another type.
void WaveformLook(panel::WaveformChartModel& chart, std::vector<uint32_t> colours, uint32_t plotArea) {
    chart.look.plotColours = std::move(colours);
    chart.look.plotAreaColour = plotArea;
    chart.look.gridColour = kLightGrey;
    chart.look.axisNameColour = kBlack;
    chart.look.frameColour = kPanelGrey;
    chart.look.scaleFontHeight = 7;
}

void PlotPage(panel::Panel& p) {
    using namespace ctl;
    const uint32_t plot1 = Rgb(255, 66, 66), plot2 = Rgb(14, 255, 0), plot3 = Rgb(66, 194, 255);
    const uint32_t orange = Rgb(255, 128, 0);

    Control& time = Place(p, TimePlot, {3, 21, 235, 231});
    // Styling is applied only when the control has a chart model, which Chart in MainPanelData
    // provides.
    if (time.chart) {
        auto& c = *time.chart;
        // Six colours for the six plots of this chart; the last two are both orange.
        WaveformLook(c, {kWhite, plot1, plot2, plot3, orange, orange}, Rgb(109, 109, 131));
        c.look.x = {"Time", LabelFormat::TimeOfDay, 3, 0.0, 20.0};
        c.look.y = {"B", LabelFormat::Fixed, 4, -0.002, 0.001};
        c.xMin = 0.0;
        c.xMax = 100.0;
        c.yMin = -0.0025;
        c.yMax = 0.0055;
    }
    Control& xy = Place(p, XYPlot, {2, 21, 235, 231});
    if (xy.xy) {
        auto& g = *xy.xy;
        g.look.plotColours = {kWhite};
        g.look.plotAreaColour = kBlack;
        g.look.gridColour = kLightGrey;
        g.look.axisNameColour = kBlack;
        g.look.frameColour = kPanelGrey;
        g.look.scaleFontHeight = kDefaultFont;
        g.look.x = {"F [Hz]", LabelFormat::Scientific, 6, 0.0, 250.0};
        g.look.y = {"A", LabelFormat::Scientific, 0, 0.001, 0.0};
        g.logY = true;
        g.xMin = 0.0;
        g.xMax = 1250.0;
        // The lower y limit stays above zero because the y axis is logarithmic.
        g.yMin = 0.001;
        g.yMax = 100.0;
    }
    Control& sample = Place(p, SamplePlot, {3, 21, 235, 231});
    if (sample.chart) {
        auto& c = *sample.chart;
        // Four colours for the four sample plots, on a black plot area.
        WaveformLook(c, {kWhite, plot1, plot2, plot3}, kBlack);
        c.look.x = {"Time", LabelFormat::Fixed, 0, 0.0, 50.0};
        c.look.y = {"Amplitude", LabelFormat::Fixed, 0, -8.0, 4.0};
        c.xMin = 0.0;
        c.xMax = 500.0;
        c.yMin = -10.0;
        c.yMax = 10.0;
    }

    Ring(p, DisplayTypePlot.label, {4, 253, 44, 16});
    struct Box {
        std::string_view label;
        int x;
        uint32_t colour;
    };
    // Each check box gets its own text colour by label, all on the same row at y = 251.
    for (const Box& b : {Box{BPlot.label, 55, kInputWhite}, Box{BxPlot.label, 91, kRed},
                         Box{ByPlot.label, 128, Rgb(100, 255, 0)}, Box{BzPlot.label, 165, Rgb(51, 153, 255)}})
        Place(p, b.label, {b.x, 251, 20, 17}).textColour = b.colour;

    BottomRow(p, BPlotValue.label, UnitsPlot.label, RatePlot.label, HoldPlot.label, {178, 279, 8, 8});
}

void FilePage(panel::Panel& p) {
    using namespace ctl;
    Control& file = Place(p, RecordFile.label, {18, 39, 183, 47});
    file.textColour = kBlack;
    file.backgroundColour = kWhite;
    file.font = FontOf(14);
    file.textAlign = Align::Left;
    Caption(file, {-6, -15, 41, 12}, kDefaultFont);
    PushButton(p, SetRecordFile.label, {210, 39, 19, 19});

    Control& comment = Place(p, RecordComment.label, {14, 108, 212, 15});
    comment.textColour = kBlack;
    comment.backgroundColour = kInputWhite;
    comment.textAlign = Align::Left;
    ShownLabel(comment, {-2, -15, 67, 12}, kDefaultFont);

    // Record turns red when on; the lamp beside it goes from dark red to red.
    PushButton(p, Record.label, {168, 131, 60, 18}, kRed);
    Lamp(p, RecordLight.label, {143, 134, 12, 12}, Rgb(91, 0, 23), kRed);

    // Each block slide is paired with a number input to its right, at the same height.
    BlockSlide(p, StartingBlockSlide.label, {12, 160, 150, 11}, {-2, -16, 54, 12});
    NumberInput(p, StartingBlock.label, {170, 162, 56, 12}, kDefaultFont, Align::Left, 0);
    BlockSlide(p, EndingBlockSlide.label, {12, 207, 150, 11}, {-2, -16, 50, 12});
    NumberInput(p, EndingBlock.label, {170, 207, 56, 12}, kDefaultFont, Align::Left, 0);

    Caption(Ring(p, PlaybackDelay.label, {91, 247, 64, 16}), {-28, -1, 24, 12}, kDefaultFont, Align::Right);
    PushButton(p, Review.label, {168, 245, 60, 18}, kYellow);

    BottomRow(p, BFile.label, UnitsFile.label, RateFile.label, HoldFile.label, {178, 279, 8, 8});
}

void SetupPage(panel::Panel& p) {
    using namespace ctl;
    ShownLabel(Ring(p, SerialNo.label, {72, 22, 155, 16}), {-43, 0, 36, 12}, kDefaultFont, Align::Right);
    // Info, Cal date and Software share this look: black centred text on light grey, with the
    // label as a right-aligned caption.
    auto infoText = [&](std::string_view label, panel::Rect r, panel::Rect captionBox) {
        Control& c = Place(p, label, r);
        c.textColour = kBlack;
        c.backgroundColour = Rgb(210, 210, 210);
        c.textAlign = Align::Centre;
        ShownLabel(c, captionBox, kDefaultFont, Align::Right);
    };
    infoText(Info.label, {71, 43, 156, 50}, {-22, 0, 16, 12});
    infoText(CalDate.label, {71, 97, 156, 15}, {-38, 0, 33, 12});
    infoText(Software.label, {71, 115, 156, 31}, {-40, 0, 34, 12});
    ShownLabel(Ring(p, Range.label, {72, 156, 65, 17}), {-32, 3, 25, 12}, kDefaultFont, Align::Right);
    OverRangeBar(p, OverRangeSetup.label, {151, 155, 75, 18}, Rgb(179, 179, 179));

    Caption(PushButton(p, SetupMeasure.label, {71, 184, 66, 19}), {-40, 2, 34, 12}, kDefaultFont, Align::Right);
    Caption(PushButton(p, SetupAlarm.label, {71, 214, 66, 19}), {-30, 2, 24, 12}, kDefaultFont, Align::Right);
    ShownLabel(PushButton(p, Offset.label, {71, 244, 66, 19}), {-30, 2, 24, 12}, kDefaultFont, Align::Right);
    PushButton(p, SettingsSave.label, {162, 184, 66, 19});
    PushButton(p, SettingsRecall.label, {162, 214, 66, 19});
    PushButton(p, SettingsReset.label, {162, 244, 66, 19});

    BottomRow(p, BSetup.label, UnitsSetup.label, RateSetup.label, HoldSetup.label, {178, 279, 8, 8});
}

// Walks the controls in panel order and places only the hidden state ones, ten per row, 20 apart,
// each 16 square. The fourteenth (i = 13) lands at x = 260 + 3 * 20 = 320 and y = 330 + 1 * 20 =
// 350.
void HiddenStateOutside(panel::Panel& p) {
    int i = 0;
    for (const auto& c : p.controls()) {
        if (!c->hiddenState) continue;
        // Changed through edit by label, because the loop only reads the controls through
        // controls().
        Control& h = p.edit(c->label);
        h.rect = {kHiddenX + (i % 10) * 20, kHiddenY + (i / 10) * 20, 16, 16};
        ++i;
    }
}

}  // namespace

// The labels registered for events, built once; each must name a control on the panel.
const std::vector<std::string>& MainPanelEventLabels() {
    static const std::vector<std::string> labels = {
        "Close",
        "Tab Control",
        "Hold Num",
        "Hold Plot",
        "Hold File",
        "Hold Setup",
        "Units Num",
        "Units Plot",
        "Units File",
        "Units Setup",
        "Display Type Num",
        "Display Type Plot",
        "3D Ref Axis",
        "Target Frequency",
        "B Plot",
        "Bx Plot",
        "By Plot",
        "Bz Plot",
        "Set Record file",
        "Record comment",
        "Record",
        "Starting block slide",
        "Starting block",
        "Ending block slide",
        "Ending block",
        "Playback Delay",
        "Review",
        "Serial no.",
        "Setup Measure",
        "Setup Alarm",
        "Range",
        "Offset",
        "Settings Save",
        "Settings Recall",
        "Settings Reset",
        "Keyboard",
        "Help",
        "Stop",
    };
    return labels;
}

// Sets the window background, then lays out each area in turn; the hidden controls' grid order
// comes from panel order, not from the call order here.
void MainPanelLayout(panel::Panel& mainPanel) {
    mainPanel.backgroundColour = kPanelGrey;
    TopRowAndOverlay(mainPanel);
    NumericPage(mainPanel);
    PlotPage(mainPanel);
    FilePage(mainPanel);
    SetupPage(mainPanel);
    HiddenStateOutside(mainPanel);
}

sys::ErrorRecord MainPanelWindow(panel::Panel& mainPanel) {
    // Every label is checked before any layout change; the first missing one returns an error with
    // code 1 that names it.
    for (const auto& label : MainPanelEventLabels())
        if (!mainPanel.has(label))
            return sys::ErrorRecord{true, 1, "MainPanelWindow: no control \"" + label + "\" to register"};
    MainPanelLayout(mainPanel);
    mainPanel.registerEvents(MainPanelEventLabels());
    // A default ErrorRecord means success.
    return {};
}

}  // namespace hm::screen
