/*
 * Builds the main panel's controls in panel order: the top row, the four pages, the Stop button,
 * the hidden state controls, the Help button, the message box and finally the tab control. Small
 * helpers add a control with its kind, default value and page, then return a reference so each
 * call site can set one more field, such as visibility or a scale, on the same line. Hidden state
 * controls have no page and are marked so the layout can park them outside the pages. The unit and
 * display-type item texts come from two public functions shared by the rings.
 */
#include "screen/MainPanelData.h"

#include "mainroutine/DisplayRecords.h"
#include "screen/MainPanelControls.h"

namespace hm::screen {

using panel::Control;
using panel::Kind;

namespace {

// Panel pages own the controls that sit on them.
constexpr int kTop = -1;

// T is deduced from both the handle and the default, so the default must have exactly the handle's
// type; a plain 0 for a uint8_t control does not compile. `page` is a Page value or kTop.
template <class T>
Control& Add(panel::Panel& p, const panel::ControlId<T>& id, Kind kind, const T& def, int page,
             std::string caption = {}) {
    Control& c = p.add(id, kind, def);
    c.page = page;
    c.caption = std::move(caption);
    return c;
}

// Marks the control as hidden state and invisible. It gets no page, and MainPanelWindow places
// every such control in a grid beside the pages.
template <class T>
Control& Hidden(panel::Panel& p, const panel::ControlId<T>& id, Kind kind, const T& def) {
    Control& c = p.add(id, kind, def);
    c.hiddenState = true;
    c.visible = false;
    return c;
}

// `text` is drawn on the button and `caption` beside it; the value starts false.
Control& Button(panel::Panel& p, const panel::ControlId<bool>& id, int page, std::string text,
                std::string caption = {}) {
    Control& c = Add(p, id, Kind::Button, false, page, std::move(caption));
    c.buttonText = std::move(text);
    return c;
}

// The value is an index into `items`.
template <class T>
Control& Ring(panel::Panel& p, const panel::ControlId<T>& id, int page, std::vector<std::string> items, T def,
              std::string caption = {}) {
    Control& c = Add(p, id, Kind::TextRing, def, page, std::move(caption));
    c.items = std::move(items);
    return c;
}

// A chart has no value, only a model made with `plots` plots, and always lands on the Plot page.
Control& Chart(panel::Panel& p, std::string_view label, int plots) {
    Control& c = p.addWithoutValue(label, Kind::WaveformChart);
    c.page = ctl::kPlot;
    c.chart = std::make_shared<panel::WaveformChartModel>(plots, 1024);
    return c;
}

// The record starts from its default-constructed value and carries the trigger period bounds as
// its data range.
Control& ZorvixConfigControl(panel::Panel& p) {
    Control& c = Hidden(p, ctl::ZorvixConfig, Kind::Record, config::ZorvixConfig{});
    // Declared ranges of the element controls; not enforced on whole-record writes.
    c.dataRange = panel::DataRange{config::kTrigPeriodMin, config::kTrigPeriodMax, 0.0};
    return c;
}

}  // namespace

// Eight item texts; only the last one differs between the file page's spelling and the other
// pages'.
std::vector<std::string> DefaultUnitItems(bool fileSpelling) {
    return {"T", "MT", "UT", "NT", "GAUSs", "KGAUss", "MGAUss", fileSpelling ? "MAHZP" : "MAHZp"};
}

// Built once on the first call and shared by both display-type rings; the returned reference stays
// valid for the rest of the program.
const std::vector<std::string>& DisplayTypeItems() {
    static const std::vector<std::string> items(config::kDisplayTypeItems.begin(), config::kDisplayTypeItems.end());
    return items;
}

// The order of the add calls is the panel order. The caller becomes the panel's sole owner.
std::unique_ptr<panel::Panel> MainPanelData(panel::Runtime& runtime) {
    auto panelPtr = std::make_unique<panel::Panel>(runtime, "Zorvix");
    panel::Panel& p = *panelPtr;
    using namespace ctl;
    // Typed zeros let Add, Ring and Hidden deduce T from the handle and the default alike.
    const uint8_t u8zero = 0;
    const uint16_t u16zero = 0;
    const uint32_t u32zero = 0;

    // "Title" has no handle: it is a decoration with no value, reached only by its label.
    p.addWithoutValue("Title", Kind::Decoration);
    Add(p, Version, Kind::StringDisplay, std::string("4.x"), kTop);
    Button(p, Keyboard, kTop, "k").visible = false;
    Hidden(p, BzArray, Kind::Array, Doubles{});
    Hidden(p, ByArray, Kind::Array, Doubles{});
    Hidden(p, BxArray, Kind::Array, Doubles{});
    Hidden(p, BArray, Kind::Array, Doubles{});

    // Page "Numeric"
    Add(p, PeakAmplitude, Kind::NumericDisplay, 0.0, kNumeric, "Peak").visible = false;
    Add(p, PeakFrequency, Kind::NumericDisplay, 0.0, kNumeric, "F").visible = false;
    Ring(p, DisplayTypeNum, kNumeric, DisplayTypeItems(), u16zero);
    // The picture gets an empty model here; its look is set by MainPanelWindow.
    Control& picture = p.addWithoutValue(Direction3D, Kind::Picture);
    picture.page = kNumeric;
    picture.picture = std::make_shared<panel::PictureModel>();
    Ring(p, UnitsNum, kNumeric, DefaultUnitItems(false), u8zero, "Units");
    Add(p, Bz, Kind::NumericDisplay, 0.0, kNumeric, "Bz");
    Add(p, By, Kind::NumericDisplay, 0.0, kNumeric, "By");
    // The field indicators start at 0, as every "B" display does: until a block
    // is shown (and for ever without a probe) no placeholder looks like a reading.
    Add(p, BNum, Kind::NumericDisplay, 0.0, kNumeric, "B");
    Button(p, HoldNum, kNumeric, "Hold");
    Button(p, MaxB, kNumeric, "", "Max");
    Button(p, MaxBx, kNumeric, "");
    Button(p, MaxBy, kNumeric, "");
    Button(p, MaxBz, kNumeric, "");
    Add(p, RateNum, Kind::CircularLED, false, kNumeric, "Rate");
    Control& overRangeNum = Add(p, OverRangeNum, Kind::Slide, 0.0, kNumeric);
    // Same scale as "OverRange Setup".
    overRangeNum.scale = {-1.0, 3000000.0, 0.0, 1000000.0};
    overRangeNum.visible = false;
    // Starts at item 2 of the reference axis list.
    Ring(p, RefAxis3D, kNumeric, {config::kRefAxis3DItems.begin(), config::kRefAxis3DItems.end()}, uint16_t{2});
    Add(p, TargetFrequency, Kind::NumericInput, 0.0, kNumeric, "Target F").visible = false;
    Add(p, Bx, Kind::NumericDisplay, 0.0, kNumeric, "Bx");

    // Page "Plot"
    Ring(p, UnitsPlot, kPlot, DefaultUnitItems(false), u8zero, "Units");
    Button(p, HoldPlot, kPlot, "Hold");
    Add(p, BPlotValue, Kind::NumericDisplay, 0.0, kPlot, "B");
    Add(p, RatePlot, Kind::CircularLED, false, kPlot);
    Add(p, BPlot, Kind::CheckBox, false, kPlot).buttonText = "B";
    Add(p, BxPlot, Kind::CheckBox, false, kPlot).buttonText = "Bx";
    Add(p, BzPlot, Kind::CheckBox, false, kPlot).buttonText = "Bz";
    Add(p, ByPlot, Kind::CheckBox, false, kPlot).buttonText = "By";
    Ring(p, DisplayTypePlot, kPlot, DisplayTypeItems(), u16zero);
    // Of the three plots, only "Time Plot" starts visible; each settings load then picks one by
    // display type.
    Chart(p, TimePlot, 6);
    Control& xy = p.addWithoutValue(XYPlot, Kind::XYGraph);
    xy.page = kPlot;
    xy.xy = std::make_shared<panel::XYGraphModel>();
    // Log scale on the y axis; the layout sets it again, with y limits above zero.
    xy.xy->logY = true;
    xy.visible = false;
    Chart(p, SamplePlot, 4).visible = false;

    // Page "File"
    Ring(p, PlaybackDelay, kFile, {config::kPlaybackDelayItems.begin(), config::kPlaybackDelayItems.end()}, u8zero,
         "Delay:");
    Add(p, RecordLight, Kind::CircularLED, false, kFile);
    Add(p, RecordComment, Kind::StringInput, std::string(), kFile, "Record comment");
    Button(p, SetRecordFile, kFile, "...");
    Button(p, Record, kFile, "Record");
    Add(p, RecordFile, Kind::StringDisplay, std::string(), kFile, "Record file");
    Ring(p, UnitsFile, kFile, DefaultUnitItems(true), u8zero, "Units");
    Button(p, HoldFile, kFile, "Hold");
    Add(p, BFile, Kind::NumericDisplay, 0.0, kFile, "B");
    Add(p, RateFile, Kind::CircularLED, false, kFile);
    // Both block slides start at 0 with a 0 to 10 scale.
    Add(p, StartingBlockSlide, Kind::Slide, u32zero, kFile, "Starting block").scale = {0, 10, 0, 2};
    Button(p, Review, kFile, "Review");
    Add(p, EndingBlockSlide, Kind::Slide, u32zero, kFile, "Ending block").scale = {0, 10, 0, 2};
    Add(p, StartingBlock, Kind::NumericInput, u32zero, kFile);
    Add(p, EndingBlock, Kind::NumericInput, u32zero, kFile);

    // Page "Setup"
    Button(p, Offset, kSetup, "Zero", "Offset");
    Add(p, Info, Kind::StringDisplay, std::string(), kSetup, "Info");
    // Item 0, "Auto", is selected at build time and again at each settings load.
    Ring(p, Range, kSetup, {"Auto", "0.1 T", "0.3 T", "1 T", "3 T"}, u16zero, "Range");
    Add(p, RateSetup, Kind::CircularLED, false, kSetup);
    // Starts with a single empty item, so index 0 is its only valid value.
    Ring(p, SerialNo, kSetup, {""}, u16zero, "Serial no.");
    Control& overRangeSetup = Add(p, OverRangeSetup, Kind::Slide, 0.0, kSetup);
    overRangeSetup.scale = {-1.0, 3000000.0, 0.0, 1000000.0};
    overRangeSetup.visible = false;
    Add(p, CalDate, Kind::StringDisplay, std::string(), kSetup, "Cal date");
    Button(p, SetupMeasure, kSetup, "Setup...", "Measure");
    Add(p, Software, Kind::StringDisplay, std::string(), kSetup, "Software");
    Button(p, SetupAlarm, kSetup, "Setup...", "Alarm");
    Ring(p, UnitsSetup, kSetup, DefaultUnitItems(false), u8zero, "Units");
    Button(p, HoldSetup, kSetup, "Hold");
    Add(p, BSetup, Kind::NumericDisplay, 0.0, kSetup, "B");
    Button(p, SettingsReset, kSetup, "Reset");
    Button(p, SettingsRecall, kSetup, "Recall");
    Button(p, SettingsSave, kSetup, "Save");

    // Added after the Setup page, so it follows the page controls in panel order even though it
    // sits in the top row.
    Button(p, Stop, kTop, "X");

    // Hidden state controls, in panel order.
    Hidden(p, ScaleMax, Kind::NumericDisplay, 0.0);
    Hidden(p, Timeout, Kind::NumericDisplay, int32_t{5});
    Hidden(p, Failed, Kind::SquareLED, false);
    Hidden(p, VisaResource, Kind::ResourceName, std::string());
    Hidden(p, BzDft, Kind::NumericDisplay, 0.0);
    Hidden(p, ByDft, Kind::NumericDisplay, 0.0);
    Hidden(p, BxDft, Kind::NumericDisplay, 0.0);
    Hidden(p, Temperature, Kind::NumericDisplay, u16zero);
    Hidden(p, MessageT1, Kind::StringDisplay, std::string());
    Hidden(p, ResetPlotsPDA, Kind::NumericDisplay, u16zero);
    Hidden(p, Divisors, Kind::Array, Doubles{});
    Hidden(p, RangeNum, Kind::Array, Doubles{});
    Hidden(p, Divisor, Kind::NumericDisplay, 0.0);
    Hidden(p, CodeT1, Kind::NumericDisplay, int32_t{0});
    // NumericPage in InitUIFromConfig overwrites these two build defaults with 17 and 97.
    Hidden(p, FloorHalfWidth, Kind::NumericDisplay, uint32_t{34});
    Hidden(p, FloorHalfHeight, Kind::NumericDisplay, uint32_t{195});
    Hidden(p, Dy, Kind::NumericDisplay, int16_t{0});
    Hidden(p, Dx, Kind::NumericDisplay, int16_t{0});
    Hidden(p, ErrorOut, Kind::ErrorRecordKind, sys::ErrorRecord{});
    Hidden(p, OlderFw, Kind::SquareLED, false);
    Hidden(p, SerialNoOlderFw, Kind::StringDisplay, std::string());
    Hidden(p, AlarmConfig, Kind::Record, config::AlarmConfig{});
    Hidden(p, Alarm, Kind::CircularLED, false);
    Hidden(p, AlarmT1, Kind::CircularLED, false);
    Hidden(p, OverRangeByT1, Kind::CircularLED, false);
    Hidden(p, OverRangeBxT1, Kind::CircularLED, false);
    Hidden(p, OverRangeBzT1, Kind::CircularLED, false);
    Hidden(p, T0, Kind::TimeStampKind, sys::TimeStamp{});
    Hidden(p, Timestamp, Kind::TimeStampKind, sys::TimeStamp{});
    ZorvixConfigControl(p);
    Hidden(p, UIFConfig, Kind::Record, config::UIFConfig{});
    Hidden(p, SettingsFilePath, Kind::StringDisplay, std::string());
    Hidden(p, CurBlock, Kind::NumericDisplay, u32zero);
    // Build default is 0; FilePage in InitUIFromConfig sets -1 at each settings load.
    Hidden(p, FileOffset, Kind::NumericDisplay, int32_t{0});
    Hidden(p, SamplePeriod, Kind::NumericDisplay, 0.0);
    // Starts at 1, not 0.
    Hidden(p, DecimatingFactor, Kind::NumericDisplay, uint16_t{1});
    Hidden(p, Hold, Kind::SquareLED, false);
    Hidden(p, Debounce, Kind::NumericDisplay, u32zero);

    Button(p, Help, kTop, "?");

    // Message box overlay
    Add(p, Message, Kind::StringDisplay, std::string(), kTop).visible = false;
    Button(p, Close, kTop, "CLOSE").visible = false;

    // Added last; its items follow the Page values 0 to 3.
    Control& tabs = Add(p, TabControl, Kind::TabControl, u16zero, kTop);
    tabs.items = {"Numeric", "Plot", "File", "Setup"};
    return panelPtr;
}

}  // namespace hm::screen
