// Numbers never lose a digit or their sign on screen: every numeric display
// and numeric input of the application's windows, in the boxes of their
// layout, at scales 1 to 3, shows any value from -9.99e9 to 9.99e9 whole (in a
// smaller font, with fewer decimals or in scientific notation), reading as the
// value rounded to the digits it shows. While the user types into a number
// box, the text stays theirs.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/SetupAlarmPanel.h"
#include "dialogs/SetupZorvixPanel.h"
#include "driver/BusTriggerPanel.h"
#include "platform/panel/Panel.h"
#include "platform/qt/Look.h"
#include "platform/qt/NumberBox.h"
#include "platform/qt/PanelWindow.h"
#include "platform/qt/QtApp.h"
#include "platform/qt/QtView.h"
#include "platform/system/Clock.h"
#include "platform/system/NumberText.h"
#include "screen/MainPanelData.h"
#include "screen/MainPanelWindow.h"

namespace hm::qt {
namespace {

using panel::Kind;

// What a number's widget shows: its text, the font it is drawn in, and the
// width the text may take before the box cuts it.
struct Shown {
    QString text;
    QFont font;
    int width = 0;
};

Shown ShownBy(const QWidget* w) {
    if (const auto* box = dynamic_cast<const NumberBox*>(w)) {
        const QLineEdit* e = box->editor();
        // A line edit draws its text 2 pixels in from each side.
        return {e->text(), e->font(), e->contentsRect().width() - 4};
    }
    const auto* l = dynamic_cast<const QLabel*>(w);
    if (l == nullptr) return {};
    // A label keeps its indent on the side it aligns to.
    return {l->text(), l->font(), l->contentsRect().width() - std::max(0, l->indent())};
}

// Half a unit of the last digit a number text shows: 0.005 for "12.34",
// 0.5e6 for "3E+6".
double HalfLastDigit(const std::string& text) {
    const size_t e = text.find_first_of("eE");
    const size_t point = text.find('.');
    const size_t end = e == std::string::npos ? text.size() : e;
    const int decimals = point == std::string::npos || point > end ? 0 : static_cast<int>(end - point - 1);
    const int exponent = e == std::string::npos ? 0 : static_cast<int>(sys::ScanInt(text.substr(e + 1)));
    return 0.5 * std::pow(10.0, exponent - decimals);
}

// The values a probe can give in any unit, and a few past them.
std::vector<double> Values() {
    std::vector<double> values = {0.0, 3049243.512, -354677.445, 3049243512.512, 99999.99999, 9.99e9, -9.99e9};
    for (int decade = -3; decade <= 9; ++decade)
        for (double m : {1.0, 3.0492435, 9.99, 9.9999999})
            for (double sign : {1.0, -1.0}) values.push_back(sign * m * std::pow(10.0, decade));
    return values;
}

struct Window {
    const char* name;
    std::function<std::unique_ptr<panel::Panel>(panel::Runtime&)> make;
    // A box with no room for a number at all: it shows the number's start.
    std::string noRoom;
};

const Window kWindows[] = {
    {"main window",
     [](panel::Runtime& r) {
         auto p = screen::MainPanelData(r);
         screen::MainPanelLayout(*p);
         return p;
     },
     ""},
    {"instrument setup", dialogs::setupzorvix::SetupZorvixPanelData, ""},
    {"alarm setup", dialogs::setupalarm::SetupAlarmPanelData, ""},
    {"bus trigger", driver::bustrig::BusTriggerPanelData, ""},
};

class NumbersFit : public ::testing::TestWithParam<int> {};

TEST_P(NumbersFit, EveryNumberOfEveryWindowShowsWholeWithItsSign) {
    test::App();
    const int scale = GetParam();
    for (const Window& window : kWindows) {
        sys::VirtualClock clock;
        sys::HeadlessServices services;
        panel::Runtime runtime{clock, services};
        QtView view{runtime, ViewOptions{scale}};
        std::unique_ptr<panel::Panel> p = window.make(runtime);
        runtime.openWindow(*p);
        PanelWindow* w = view.windowFor(*p);
        ASSERT_NE(w, nullptr);
        std::vector<std::string> numbers;
        for (const auto& c : p->controls())
            if (!c->hiddenState && (c->kind == Kind::NumericDisplay || c->kind == Kind::NumericInput))
                numbers.push_back(c->label);
        ASSERT_FALSE(numbers.empty()) << window.name;

        for (double value : Values()) {
            for (const std::string& label : numbers)
                p->setValue(label, panel::NumericLike(p->control(label).value, value));
            runtime.pump();
            for (const std::string& label : numbers) {
                const double held = panel::NumericOf(p->control(label).value);  // as its type holds it
                const Shown shown = ShownBy(w->widgetFor(label));
                const std::string text = shown.text.toStdString();
                const std::string where = std::string(window.name) + " \"" + label + "\" at scale " +
                                          std::to_string(scale) + ": " + sys::FormatShortest(held) + " shows \"" +
                                          text + "\"";
                if (label != window.noRoom) {
                    EXPECT_LE(QFontMetrics(shown.font).horizontalAdvance(shown.text), shown.width)
                        << where << ", cut off";
                    // Smaller, but still a number one reads.
                    EXPECT_GE(shown.font.pixelSize() * 2, ToQFont(p->control(label).font, scale).pixelSize()) << where;
                }
                const std::optional<double> read = sys::ParseDouble(text);
                ASSERT_TRUE(read) << where;
                EXPECT_LE(std::fabs(*read - held), HalfLastDigit(text) * (1 + 1e-9)) << where;
                if (*read != 0.0) {
                    EXPECT_EQ(std::signbit(*read), std::signbit(held)) << where;
                }
                if (held == 0.0 && p->control(label).numberFormat != panel::NumberFormat::Scientific) {
                    EXPECT_EQ(text.find('E'), std::string::npos) << where << ": a zero stays plain";
                }
            }
        }
        runtime.closeWindow(*p);
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, NumbersFit, ::testing::Values(1, 2, 3));

// An alarm limit's box: 40 x 15 with arrows, five decimals.
TEST(NumberBoxText, TheUsersTextStaysWhileTheyTypeAndTheModelsNumberShowsWholeOtherwise) {
    test::App();
    const panel::ControlId<double> Limit{"Max Raw"};
    sys::VirtualClock clock;
    sys::HeadlessServices services;
    panel::Runtime runtime{clock, services};
    QtView view{runtime, ViewOptions{1}};
    panel::Panel p{runtime, "Limits"};
    auto& limit = p.add(Limit, Kind::NumericInput, 0.0);
    limit.rect = {23, 153, 40, 15};
    limit.decimals = 5;
    limit.font = {12, false, {}};
    p.registerEvents({std::string(Limit.label)});
    runtime.openWindow(p);
    PanelWindow* w = view.windowFor(p);
    auto* box = dynamic_cast<NumberBox*>(w->widgetFor(Limit.label));
    ASSERT_NE(box, nullptr);
    QLineEdit* e = box->editor();

    p.set(Limit, -20000000.0);  // 20 T in nT
    runtime.pump();
    EXPECT_EQ(ShownBy(box).text, box->shownText());
    EXPECT_EQ(sys::ParseDouble(box->shownText().toStdString()), -2e7);

    w->activateWindow();
    e->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(e->hasFocus());
    e->selectAll();
    for (const char* key : {"1", "2", "3", "4", "5", "6", "7"}) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_1 + (key[0] - '1'), Qt::NoModifier, QString::fromLatin1(key));
        QApplication::sendEvent(e, &press);
    }
    p.set(Limit, 5.0);  // the model changes while the user types
    runtime.pump();
    EXPECT_EQ(e->text(), "1234567") << "the text is the user's";
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(e, &enter);
    ASSERT_EQ(p.pendingEvents(), 1u);
    EXPECT_EQ(std::get<double>(p.waitForEvent(0).newValue), 1234567.0);
    runtime.pump();
    // Entered: the model's number shows again, whole, and a later one too.
    EXPECT_EQ(p.get(Limit), 1234567.0);
    const std::string shown = e->text().toStdString();
    EXPECT_LE(std::fabs(sys::ParseDouble(shown).value_or(0.0) - 1234567.0), HalfLastDigit(shown)) << shown;
    p.set(Limit, 3.5);
    runtime.pump();
    EXPECT_EQ(sys::ParseDouble(e->text().toStdString()), 3.5);
    EXPECT_EQ(p.pendingEvents(), 0u);
}

}  // namespace
}  // namespace hm::qt
