// A control disabled and greyed looks disabled: every kind a window disables
// draws differently from its enabled self, and the ones with black text on a
// light box draw that text grey. A control only disabled (it takes no input)
// looks as usual.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>

#include "platform/panel/Panel.h"
#include "platform/qt/PanelWindow.h"
#include "platform/qt/QtApp.h"
#include "platform/qt/QtView.h"
#include "platform/system/Clock.h"

namespace hm::qt {
namespace {

using panel::Control;
using panel::Kind;

// The darkest grey level of a picture.
int Darkest(const QImage& image) {
    // Starts at 255, the top of qGray's range, so a picture with no pixels counts as white.
    int darkest = 255;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) darkest = std::min(darkest, qGray(image.pixel(x, y)));
    return darkest;
}

// One row of the parametrised test: the control's kind, the value it shows, a function that sets
// its look, and which of the optional checks apply.
struct Case {
    const char* name;
    Kind kind;
    panel::Value value;
    std::function<void(Control&)> look;
    bool blackText;  // black text on a light box
    // Disabled alone, it looks as usual (a number box's arrows show that they cannot step).
    bool disabledAsUsual = true;
};

// Each row becomes its own test instance. Fields are filled by position, so the fifth entry is
// blackText. Only "number box with arrows" sets disabledAsUsual to false.
const Case kCases[] = {
    {"number box", Kind::NumericInput, 0.0001465,
     [](Control& c) {
         c.numberFormat = panel::NumberFormat::Scientific;
         c.decimals = 4;
         c.incrementArrows = false;
         c.backgroundColour = panel::Rgb(250, 250, 250);
     },
     true},
    {"number box with arrows", Kind::NumericInput, 12.0, [](Control& c) { c.decimals = 5; }, true, false},
    {"push button", Kind::Button, false, [](Control& c) { c.buttonText = "Setup..."; }, true},
    {"text ring", Kind::TextRing, uint16_t{1},
     [](Control& c) {
         c.items = {"T", "MT", "UT"};
     },
     true},
    {"check box", Kind::CheckBox, true, [](Control& c) { c.buttonText = "Bx"; }, true},
    {"text input", Kind::StringInput, std::string("comment"), [](Control&) {}, true},
    {"numeric display", Kind::NumericDisplay, 12.345,
     [](Control& c) {
         c.decimals = 3;
         c.textColour = panel::Rgb(255, 0, 0);
         // Red on black has no black text, so this row sets blackText to false.
         c.backgroundColour = panel::kBlack;
     },
     false},
    {"string display", Kind::StringDisplay, std::string("Info"),
     [](Control& c) { c.backgroundColour = panel::Rgb(210, 210, 210); }, true},
    {"radio group", Kind::Enumeration, uint16_t{0},
     [](Control& c) {
         // The test sets the rect to {10, 10, 60, 16} before calling look, so this larger rect
         // replaces it. The dots at x 60 and 110 then lie inside the 10 to 130 span.
         c.rect = {10, 10, 120, 30};
         c.items = {"1:1", "1:2"};
         c.radioDots = {{60, 22, 6, 6}, {110, 22, 6, 6}};
         c.backgroundColour = panel::Rgb(179, 179, 179);
     },
     true},
    {"slide", Kind::Slide, uint32_t{4},
     [](Control& c) {
         c.scale = {0, 10, 0, 2};
         c.fillColour = panel::Rgb(255, 0, 0);
     },
     false},
    {"round lamp", Kind::CircularLED, true, [](Control&) {}, false},
};

// gtest calls this to name the parameter in failure messages, so a failure shows the case's name.
void PrintTo(const Case& k, std::ostream* os) { *os << k.name; }

class DisabledLook : public ::testing::TestWithParam<Case> {};

TEST_P(DisabledLook, GreyedDiffersFromEnabledAndDisabledAloneDoesNot) {
    test::App();
    const Case& k = GetParam();
    sys::VirtualClock clock;
    sys::HeadlessServices services;
    panel::Runtime runtime{clock, services};
    QtView view{runtime, ViewOptions{2}};
    panel::Panel p{runtime, "Disabled"};
    // The id's bool type only registers the control. The case's value then replaces the false, so
    // one id serves every kind.
    Control& c = p.add(panel::ControlId<bool>{"Control"}, k.kind, false);
    c.value = k.value;
    c.rect = {10, 10, 60, 16};
    c.font = {12, false, {}};
    // Runs after the default rect and font are set, so a case can override either of them.
    k.look(c);
    runtime.openWindow(p);
    PanelWindow* w = view.windowFor(p);
    ASSERT_NE(w, nullptr);
    // Sets the state, then pumps so the view applies it before the grab. Converting to RGB32 lets
    // all three pictures be compared pixel by pixel.
    const auto picture = [&](uint8_t disabled) {
        p.setDisabled("Control", disabled);
        runtime.pump();
        // A text field with the focus draws its cursor, on and off.
        if (QWidget* focus = QApplication::focusWidget()) focus->clearFocus();
        return w->widgetFor("Control")->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    // All three pictures come from the same widget, one state after another. So any difference
    // comes from the disabled state alone.
    const QImage enabled = picture(panel::kEnabled);
    const QImage disabled = picture(panel::kDisabled);
    const QImage greyed = picture(panel::kDisabledGreyed);
    EXPECT_NE(greyed, enabled) << k.name << " disabled and greyed draws like an enabled one";
    if (k.disabledAsUsual) {
        EXPECT_EQ(disabled, enabled) << k.name << " disabled without greying looks as usual";
    }
    // Greying must add something beyond plain disabling, even for the row whose plain disabled
    // look already differs.
    EXPECT_NE(greyed, disabled) << k.name;
    if (k.blackText) {
        // Enabled text must reach below grey 40, while greyed text must stay above 90. For
        // example, text drawn at grey 100 when greyed passes.
        EXPECT_LT(Darkest(enabled), 40) << k.name;
        EXPECT_GT(Darkest(greyed), 90) << k.name << ": its text is not greyed";
    }
}

// Test names may not hold spaces, so "round lamp" becomes "round_lamp".
INSTANTIATE_TEST_SUITE_P(Kinds, DisabledLook, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

}  // namespace
}  // namespace hm::qt
