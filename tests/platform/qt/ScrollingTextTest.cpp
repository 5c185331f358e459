// A string display marked as scrolling: its text reaches a read-only box with
// a vertical scroll bar, a new text starts at the top, and the same text again
// leaves the user's place alone.
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QScrollBar>

#include <string>

#include "platform/panel/Panel.h"
#include "platform/qt/PanelWindow.h"
#include "platform/qt/QtApp.h"
#include "platform/qt/QtView.h"
#include "platform/system/Clock.h"

namespace hm::qt {
namespace {

// The string in each id is also the label that widgetFor looks the widget up by, as "Page" and
// "Line" below.
const panel::ControlId<std::string> Page{"Page"};
const panel::ControlId<std::string> Line{"Line"};

// Builds n numbered lines, e.g. Lines(2, "a") gives "a 0\na 1\n"; another word gives a different
// text with the same number of lines.
std::string Lines(int n, const std::string& word) {
    std::string s;
    for (int i = 0; i < n; ++i) s += word + " " + std::to_string(i) + "\n";
    return s;
}

class ScrollingTextTest : public ::testing::Test {
  protected:
    // The window is opened and settled before box is looked up, so widgetFor finds the widgets
    // built for the panel; box stays null if Page's widget is no QPlainTextEdit, which each test
    // asserts first.
    ScrollingTextTest() {
        test::App();
        auto& page = panel.add(Page, panel::Kind::StringDisplay, std::string());
        page.rect = {8, 13, 226, 100};
        page.scrollBar = true;
        // 0xD2D2D2 is red, green and blue 210 each, the Base colour the first test expects in the
        // box's palette.
        page.backgroundColour = 0xD2D2D2;
        panel.add(Line, panel::Kind::StringDisplay, std::string("plain")).rect = {8, 150, 100, 20};
        runtime.openWindow(panel);
        settle();
        box = qobject_cast<QPlainTextEdit*>(view.windowFor(panel)->widgetFor("Page"));
    }
    // Pumps the runtime three times, so that values set on the panel reach the widgets before a
    // test reads them.
    void settle() {
        for (int i = 0; i < 3; ++i) runtime.pump();
    }

    sys::VirtualClock clock;
    sys::HeadlessServices services;
    panel::Runtime runtime{clock, services};
    QtView view{runtime, ViewOptions{1}};
    panel::Panel panel{runtime, "Scrolling"};
    QPlainTextEdit* box = nullptr;
};

TEST_F(ScrollingTextTest, ShowsTheTextReadOnlyWithAScrollBar) {
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isReadOnly());
    EXPECT_EQ(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(box->palette().color(QPalette::Base), QColor(210, 210, 210));
    panel.set(Page, Lines(40, "line"));
    settle();
    EXPECT_EQ(box->toPlainText().toStdString(), Lines(40, "line"));
    EXPECT_GT(box->verticalScrollBar()->maximum(), 0) << "forty lines do not fit a 100 pixel box";
    EXPECT_EQ(qobject_cast<QPlainTextEdit*>(view.windowFor(panel)->widgetFor("Line")), nullptr)
        << "a plain string display stays a label";
}

TEST_F(ScrollingTextTest, ANewTextStartsAtTheTopTheSameTextKeepsThePlace) {
    ASSERT_NE(box, nullptr);
    panel.set(Page, Lines(40, "first"));
    settle();
    QScrollBar* bar = box->verticalScrollBar();
    // Scrolling to the bottom makes a reset to the top show as a change of the bar's value.
    bar->setValue(bar->maximum());
    const int scrolled = bar->value();
    ASSERT_GT(scrolled, 0);

    // Same text, with only the background colour changed: the bar must stay where the user left
    // it.
    panel.set(Page, Lines(40, "first"));  // written again, unchanged
    panel.setBackgroundColour(Page.label, 0xC0C0C0);
    settle();
    EXPECT_EQ(bar->value(), scrolled);

    // A different text of the same length must put the bar back to 0.
    panel.set(Page, Lines(40, "second"));
    settle();
    EXPECT_EQ(bar->value(), 0);
}

}  // namespace
}  // namespace hm::qt
