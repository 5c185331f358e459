// The inputs the setup dialogs need of the generic view: numbers in scientific
// notation, number boxes without arrows, radio buttons for an enumeration with
// radio dots, typed entries taken as typed unless the data range has an
// increment, and numbers kept exactly: what the model wrote is what it reads
// back unless the user typed something else.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QKeyEvent>
#include <QMouseEvent>

#include <bit>
#include <cmath>
#include <string>
#include <vector>

#include "platform/panel/Panel.h"
#include "platform/qt/NumberBox.h"
#include "platform/qt/PanelWindow.h"
#include "platform/qt/QtApp.h"
#include "platform/qt/QtView.h"
#include "platform/qt/RadioGroup.h"
#include "platform/system/Clock.h"

namespace hm::qt {
namespace {

using panel::ControlId;
using panel::Event;
using panel::Kind;

const ControlId<double> Period{"Period (s)"};
const ControlId<uint16_t> Size{"Size"};
const ControlId<double> Limit{"Min Raw"};
const ControlId<uint16_t> Trigger{"Trigger"};
const ControlId<uint16_t> Ring{"Ring"};

constexpr int kScale = 2;

class DialogInputs : public ::testing::Test {
  protected:
    DialogInputs() {
        test::App();
        auto& period = panel.add(Period, Kind::NumericInput, 2.79);
        period.rect = {103, 20, 50, 15};
        period.numberFormat = panel::NumberFormat::Scientific;
        period.decimals = 4;
        period.incrementArrows = false;
        period.dataRange = panel::DataRange{0.000435, 2.79, 0.0};
        auto& size = panel.add(Size, Kind::NumericInput, uint16_t{100});
        size.rect = {103, 56, 50, 15};
        size.incrementArrows = false;
        size.dataRange = panel::DataRange{1, 4096, 1};
        auto& limit = panel.add(Limit, Kind::NumericInput, 0.0);
        limit.rect = {23, 117, 40, 15};
        limit.decimals = 5;
        auto& trigger = panel.add(Trigger, Kind::Enumeration, uint16_t{0});
        trigger.rect = {101, 138, 126, 78};
        trigger.items = {"Timer, cont.", "Timer", "Immediate", "Bus"};
        trigger.radioDots = {{207, 145, 6, 6}, {207, 163, 6, 6}, {207, 181, 6, 6}, {207, 199, 6, 6}};
        trigger.backgroundColour = 0xB3B3B3;
        trigger.font = {12, false, {}};
        auto& ring = panel.add(Ring, Kind::Enumeration, uint16_t{0});
        ring.rect = {10, 250, 60, 16};
        ring.items = {"1:1", "1:2"};
        panel.registerEvents({"Period (s)", "Size", "Min Raw", "Trigger", "Ring"});
        runtime.openWindow(panel);
        window = view.windowFor(panel);
    }

    NumberBox* box(std::string_view label) { return dynamic_cast<NumberBox*>(window->widgetFor(label)); }

    // The user types `text` into a box and leaves it.
    void type(std::string_view label, const QString& text) {
        NumberBox* b = box(label);
        b->editor()->setText(text);
        emit b->editor()->editingFinished();
    }

    sys::VirtualClock clock;
    sys::HeadlessServices services;
    panel::Runtime runtime{clock, services};
    QtView view{runtime, ViewOptions{kScale}};
    panel::Panel panel{runtime, "Dialog"};
    PanelWindow* window = nullptr;
};

TEST_F(DialogInputs, ScientificNumbersShowAndAreTypedInThatNotation) {
    ASSERT_NE(box("Period (s)"), nullptr);
    EXPECT_EQ(box("Period (s)")->editor()->text(), "2.7900E+0");
    panel.set(Period, 0.0010001875);
    runtime.pump();
    EXPECT_EQ(box("Period (s)")->editor()->text(), "1.0002E-3");

    const struct {
        QString typed;
        double value;
    } entries[] = {{"1.5E-3", 0.0015}, {"2.5e-2", 0.025}, {" 0.1 ", 0.1}, {"+3E0", 3.0}};
    for (const auto& k : entries) {
        type("Period (s)", k.typed);
        ASSERT_EQ(panel.pendingEvents(), 1u) << k.typed.toStdString();
        EXPECT_EQ(std::get<double>(panel.waitForEvent(0).newValue), k.value) << k.typed.toStdString();
        EXPECT_EQ(panel.get(Period), k.value);
        runtime.pump();
    }
    EXPECT_EQ(box("Period (s)")->editor()->text(), "3.0000E+0");

    // Locale-free: a decimal comma is no number; unfinished texts may be on the way to one.
    EXPECT_EQ(NumberBox::Check("1,5"), QValidator::Invalid);
    EXPECT_EQ(NumberBox::Check("inf"), QValidator::Invalid);
    EXPECT_EQ(NumberBox::Check("1.5E"), QValidator::Intermediate);
    EXPECT_EQ(NumberBox::Check("-"), QValidator::Intermediate);
    EXPECT_EQ(NumberBox::Check("-1.5E-3"), QValidator::Acceptable);
    type("Period (s)", "1e999");  // beyond a double: no entry, the number shown stays
    EXPECT_EQ(panel.pendingEvents(), 0u);
    EXPECT_EQ(box("Period (s)")->editor()->text(), "3.0000E+0");
}

TEST_F(DialogInputs, ArrowsOnlyWhereTheControlHasThem) {
    NumberBox* period = box("Period (s)");
    EXPECT_TRUE(period->upArrow().isEmpty());
    period->stepBy(1);
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QApplication::sendEvent(period->editor(), &up);
    EXPECT_EQ(panel.pendingEvents(), 0u) << "no stepping without arrows";

    NumberBox* limit = box("Min Raw");
    ASSERT_FALSE(limit->upArrow().isEmpty());
    EXPECT_LT(limit->upArrow().right(), limit->editor()->geometry().left()) << "the arrows sit at the left";
    const QPoint at = limit->upArrow().center();
    QMouseEvent press(QEvent::MouseButtonPress, at, limit->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(limit, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, limit->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(limit, &release);
    ASSERT_EQ(panel.pendingEvents(), 1u);
    EXPECT_EQ(std::get<double>(panel.waitForEvent(0).newValue), 1.0);
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(limit->editor(), &down);
    ASSERT_EQ(panel.pendingEvents(), 1u);
    EXPECT_EQ(std::get<double>(panel.waitForEvent(0).newValue), 0.0);
}

TEST_F(DialogInputs, AnEnumerationWithDotsIsAGroupOfRadioButtons) {
    auto* group = dynamic_cast<RadioGroup*>(window->widgetFor("Trigger"));
    ASSERT_NE(group, nullptr);
    EXPECT_NE(dynamic_cast<QComboBox*>(window->widgetFor("Ring")), nullptr) << "without dots: a drop-down";
    EXPECT_EQ(group->geometry(), QRect(101 * kScale, 138 * kScale, 126 * kScale, 78 * kScale));
    EXPECT_EQ(group->look().background, QColor(0xB3, 0xB3, 0xB3));
    ASSERT_EQ(group->look().items.size(), 4u);
    const auto& items = group->look().items;
    EXPECT_EQ(items[2].text, "Immediate");
    EXPECT_EQ(items[2].dot, QRect((207 - 101) * kScale, (181 - 138) * kScale, 6 * kScale, 6 * kScale));
    for (const auto& item : items) EXPECT_LT(item.textBox.right(), item.dot.left()) << item.text.toStdString();
    EXPECT_EQ(group->chosen(), 0);

    // A press on a dot or on its text chooses the item; the chosen one again is no change.
    for (QPoint at : {items[2].dot.center(), items[3].textBox.center() + QPoint(items[3].textBox.width() / 3, 0),
                      items[3].dot.center()}) {
        QMouseEvent press(QEvent::MouseButtonPress, at, group->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(group, &press);
        runtime.pump();
    }
    ASSERT_EQ(panel.pendingEvents(), 2u);
    EXPECT_EQ(std::get<uint16_t>(panel.waitForEvent(0).newValue), 2);
    EXPECT_EQ(std::get<uint16_t>(panel.waitForEvent(0).newValue), 3);
    EXPECT_EQ(group->chosen(), 3);

    panel.set(Trigger, uint16_t{1});
    runtime.pump();
    EXPECT_EQ(group->chosen(), 1);
    panel.set(Trigger, uint16_t{7});  // beyond the items: no dot marked
    runtime.pump();
    EXPECT_EQ(group->chosen(), -1);
}

TEST_F(DialogInputs, TypedEntriesAreLimitedOnlyWhereTheRangeHasAnIncrement) {
    type("Period (s)", "5");  // above 2.79, but the range has no increment
    EXPECT_EQ(std::get<double>(panel.waitForEvent(0).newValue), 5.0);
    runtime.pump();
    EXPECT_EQ(box("Period (s)")->editor()->text(), "5.0000E+0");
    type("Period (s)", "1E-9");
    EXPECT_EQ(std::get<double>(panel.waitForEvent(0).newValue), 1e-9);

    // "Size" (1 to 4096, step 1) takes the nearest limit, and shows it, also
    // when the model held that limit already.
    for (const QString& typed : {QString("5000"), QString("70000"), QString("4097")}) {
        type("Size", typed);
        EXPECT_EQ(std::get<uint16_t>(panel.waitForEvent(0).newValue), 4096) << typed.toStdString();
        runtime.pump();
        EXPECT_EQ(box("Size")->editor()->text(), "4096") << typed.toStdString();
    }
    type("Size", "-3");
    EXPECT_EQ(std::get<uint16_t>(panel.waitForEvent(0).newValue), 1);
    type("Size", "2300.5");  // the control's own type: whole numbers, ties to even
    EXPECT_EQ(std::get<uint16_t>(panel.waitForEvent(0).newValue), 2300);
}

TEST_F(DialogInputs, NumbersAreKeptExactlyUnlessTheUserTypesAnotherText) {
    const struct {
        std::string_view label;
        double value;
    } cases[] = {
        {"Period (s)", 0.0010001875}, {"Period (s)", 1.0 / 3.0}, {"Period (s)", 2.79},      {"Period (s)", 1e-300},
        {"Period (s)", 123456.7},     {"Min Raw", 12.345678901}, {"Min Raw", -0.000001234}, {"Min Raw", 0.1 + 0.2},
    };
    for (const auto& k : cases) {
        const ControlId<double> id{k.label};
        panel.set(id, k.value);
        runtime.pump();
        NumberBox* b = box(k.label);
        EXPECT_EQ(b->number(), k.value);
        // Into the box and out again, or the shown text typed again: no entry.
        emit b->editor()->editingFinished();
        type(k.label, b->shownText());
        runtime.pump();
        EXPECT_EQ(panel.pendingEvents(), 0u) << k.label << " " << k.value;
        EXPECT_EQ(std::bit_cast<uint64_t>(panel.get(id)), std::bit_cast<uint64_t>(k.value)) << k.label;
        // A new look (fewer digits shown) rounds the text only.
        panel.edit(k.label).decimals = 2;
        runtime.pump();
        emit b->editor()->editingFinished();
        EXPECT_EQ(panel.get(id), k.value);
        panel.edit(k.label).decimals = k.label == "Min Raw" ? 5 : 4;
        runtime.pump();
    }
    // Another text is the user's entry, taken exactly as typed.
    panel.set(Period, 0.0010001875);
    runtime.pump();
    type("Period (s)", "1.0002E-3");
    EXPECT_EQ(panel.pendingEvents(), 0u) << "the same text as shown";
    type("Period (s)", "1.00020E-3");
    EXPECT_EQ(std::get<double>(panel.waitForEvent(0).newValue), 0.0010002);
}

}  // namespace
}  // namespace hm::qt
