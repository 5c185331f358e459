// Numbers never lose a digit or their sign on screen: every numeric display
// and numeric input of the application's windows, in the boxes of their
// layout, at scales 1 to 3, shows any value from -9.99e9 to 9.99e9 whole (in a
// smaller font, no smaller than two thirds of the box's while a shorter text
// fits in that, with fewer decimals or in scientific notation), reading as the
// value rounded to the digits it shows. A box with no room for any text of a
// number shows its sign and leading digits. While the user types into a
// number box, the text stays theirs.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/panel/Panel.h"
#include "platform/qt/Look.h"
#include "platform/qt/NumberBox.h"
#include "platform/qt/NumberFit.h"
#include "platform/qt/NumberLabel.h"
#include "platform/qt/PanelWindow.h"
#include "platform/qt/QtApp.h"
#include "platform/qt/QtView.h"
#include "platform/qt/TextFit.h"
#include "platform/qt/TextRecorder.h"
#include "platform/qt/ViewedWindows.h"
#include "platform/system/NumberText.h"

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
        // A line edit draws its text 2 pixels in from each side, and its cursor takes one.
        return {e->text(), e->font(), e->contentsRect().width() - 5};
    }
    const auto* l = dynamic_cast<const QLabel*>(w);
    if (l == nullptr) return {};
    // A number keeps the label's indent, or at least a pixel, off both edges.
    return {l->text(), l->font(), l->contentsRect().width() - 2 * std::max(1, l->indent())};
}

// Two thirds of a font's size, rounded up: numbers shrink no further while a
// shorter text of theirs fits.
int TwoThirds(int pixels) { return (2 * pixels + 2) / 3; }

// Some text of the number, its own or a shorter one, fits `room` in `font`.
bool SomeTextFits(const NumberStyle& style, double number, const QFont& font, int room) {
    const QFontMetrics metrics(font);
    if (metrics.horizontalAdvance(ToQString(FormatNumber(style, number))) <= room) return true;
    for (const std::string& text : ShorterNumberTexts(style, number))
        if (metrics.horizontalAdvance(ToQString(text)) <= room) return true;
    return false;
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

class NumbersFit : public ::testing::TestWithParam<int> {};

TEST_P(NumbersFit, EveryNumberOfEveryWindowShowsWholeWithItsSign) {
    test::App();
    const int scale = GetParam();
    for (const test::AppWindow& window : test::AppWindows()) {
        test::ViewedWindow viewed(window, scale);
        panel::Runtime& runtime = viewed.runtime;
        panel::Panel* p = viewed.panel.get();
        const PanelWindow* w = viewed.window;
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
                EXPECT_LE(QFontMetrics(shown.font).horizontalAdvance(shown.text), shown.width) << where << ", cut off";
                // Smaller, but still a number one reads: no smaller than two
                // thirds while some text of the number fits in that.
                const QFont boxFont = ToQFont(p->control(label).font, scale);
                EXPECT_GE(shown.font.pixelSize() * 2, boxFont.pixelSize()) << where;
                QFont twoThirds = boxFont;
                twoThirds.setPixelSize(TwoThirds(boxFont.pixelSize()));
                if (SomeTextFits(NumberStyleOf(p->control(label)), held, twoThirds, shown.width)) {
                    EXPECT_GE(shown.font.pixelSize(), twoThirds.pixelSize())
                        << where << " in " << shown.font.pixelSize() << " px";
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
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, NumbersFit, ::testing::Values(1, 2, 3));

// The one text a widget draws, and where.
test::DrawnText DrawnBy(QWidget& w) {
    const std::vector<test::DrawnText> texts = test::TextsDrawnBy(w);
    return texts.size() == 1 ? texts.front() : test::DrawnText{};
}

// A box with room for no text of the number, not even its shortest in the
// smallest font: the number's shortest text shows from its start, sign and
// leading digits inside the box, and the fit says it does not fit.
TEST(NumberNoRoom, AFourPixelBoxShowsTheSignAndLeadingDigits) {
    test::App();
    const QFont font = ToQFont(panel::Font{12, false, {}}, 1);
    const NumberStyle style{panel::NumberFormat::Plain, 3, false};
    const double number = -3049243.512;
    const QString shortest = ToQString(ShorterNumberTexts(style, number).back());
    ASSERT_EQ(shortest, "-3E+6");
    constexpr int kRoom = 4;

    NumberFit fit;
    fit.setBox(font, kRoom);
    const NumberFit::Result result = fit.fit(style, number);
    EXPECT_EQ(result.text, shortest);
    EXPECT_EQ(result.font.pixelSize(), kSmallestPixels);
    EXPECT_FALSE(result.whole) << "reported as fitting";

    // A right-aligned display and input with that room: the sign is drawn
    // inside the box, and the first digit starts in it.
    const QFontMetricsF small(result.font);
    const auto expectStart = [&](QWidget& w, const char* what) {
        const test::DrawnText drawn = DrawnBy(w);
        EXPECT_EQ(drawn.text, shortest) << what;
        EXPECT_GE(drawn.box.left(), -0.5) << what << ": the sign is cut off";
        EXPECT_LE(drawn.box.left() + small.horizontalAdvance(QStringLiteral("-")), w.width()) << what;
    };
    NumberLabel label(nullptr);
    label.setIndent(2);
    label.setGeometry(0, 0, kRoom + 2 * 2, 16);
    label.setLook(font, style, Qt::AlignRight | Qt::AlignVCenter);
    label.setNumber(number);
    expectStart(label, "display");

    NumberBox box(nullptr, [](double) {});
    box.setLook(NumberBox::Look{style, {}, false, 0, true});
    box.setFont(font);
    box.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    box.setGeometry(0, 0, 11, 16);
    box.setNumber(number);
    ASSERT_EQ(box.editor()->contentsRect().width() - 5, kRoom);
    EXPECT_EQ(box.shownText(), shortest);
    expectStart(*box.editor(), "input");
}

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
