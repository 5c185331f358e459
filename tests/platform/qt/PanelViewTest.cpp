// The generic renderer: model writes reach the widgets at the next pump, user
// input becomes exactly one value-change event, pages and visibility follow the
// model, and closing a window asks the run-time to stop.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/panel/Panel.h"
#include "platform/qt/ChartWidget.h"
#include "platform/qt/ControlItem.h"
#include "platform/qt/ControlWidgets.h"
#include "platform/qt/NumberBox.h"
#include "platform/qt/PanelWindow.h"
#include "platform/qt/QtApp.h"
#include "platform/qt/QtView.h"
#include "platform/system/Clock.h"

namespace hm::qt {
namespace {

using panel::ControlId;
using panel::Event;
using panel::Kind;

// Each id pairs a label, which the window's widgetFor, registerEvents and the string-keyed calls
// such as setVisible use, with the value type that get, set and std::get on an event's values read
// back.
const ControlId<double> Number{"Number"};
const ControlId<std::string> Text{"Text"};
const ControlId<bool> Stop{"Stop"};
const ControlId<bool> Lamp{"Lamp"};
const ControlId<bool> Box{"Box"};
const ControlId<uint16_t> Ring{"Ring"};
const ControlId<uint16_t> Tabs{"Tabs"};
const ControlId<double> OnPage1{"On page 1"};
const ControlId<int32_t> State{"State"};
const ControlId<double> Input{"Input"};
const ControlId<std::string> Entry{"Entry"};
const ControlId<uint32_t> Slide{"Slide"};

// Builds one panel with a control of each kind the tests touch, opens it at scale 1 and keeps its
// window, so each test starts from the same model and widgets.
class PanelViewTest : public ::testing::Test {
  protected:
    PanelViewTest() {
        test::App();
        // Number starts at 0.0 with three decimals, so before any pump its label reads "0.000".
        auto& n = panel.add(Number, Kind::NumericDisplay, 0.0);
        n.rect = {10, 10, 80, 20};
        n.decimals = 3;
        n.caption = "B";
        panel.add(Text, Kind::StringDisplay, std::string("start")).rect = {10, 40, 100, 20};
        auto& stop = panel.add(Stop, Kind::Button, false);
        stop.rect = {200, 0, 20, 16};
        stop.buttonText = "Stop";
        // Colours are given with red in the lowest byte: this 0x0000FF shows as QColor(255, 0, 0)
        // once the button is on.
        stop.onColour = 0x0000FF;
        stop.offColour = 0xBCBCBC;
        panel.add(Lamp, Kind::CircularLED, false).rect = {120, 10, 8, 8};
        panel.add(Box, Kind::CheckBox, false).rect = {120, 30, 40, 16};
        auto& ring = panel.add(Ring, Kind::TextRing, uint16_t{0});
        ring.rect = {10, 70, 60, 16};
        ring.items = {"Raw", "sDev", "P-P"};
        auto& tabs = panel.add(Tabs, Kind::TabControl, uint16_t{0});
        // Tabs starts on page 0, so OnPage1, set to page 1 below, starts hidden along with its
        // caption.
        tabs.rect = {0, 100, 240, 200};
        tabs.items = {"One", "Two"};
        auto& p1 = panel.add(OnPage1, Kind::NumericDisplay, 1.0);
        p1.rect = {10, 120, 60, 16};
        p1.page = 1;
        p1.caption = "On 1";
        auto& state = panel.add(State, Kind::NumericDisplay, int32_t{5});
        // A hidden-state control gets no widget; its rect at x 300 would lie outside a
        // 240-pixel-wide window if one were made.
        state.hiddenState = true;
        state.rect = {300, 400, 10, 10};
        panel.add(Input, Kind::NumericInput, 0.0).rect = {10, 150, 60, 16};
        panel.add(Entry, Kind::StringInput, std::string()).rect = {10, 170, 100, 16};
        auto& slide = panel.add(Slide, Kind::Slide, uint32_t{0});
        slide.rect = {10, 200, 100, 10};
        // With this scale, a press at seven tenths of the slide's width gives 7 in the input test
        // below.
        slide.scale = {0, 10, 0, 2};
        // User input and signalling writes raise events only for these labels; Text, Lamp, OnPage1
        // and State are left out.
        panel.registerEvents({"Stop", "Ring", "Tabs", "Box", "Number", "Input", "Entry", "Slide"});
        // The view makes the window when the run-time opens the panel, so windowFor must come
        // after this.
        runtime.openWindow(panel);
        window = view.windowFor(panel);
    }

    template <class W>
    W* widget(std::string_view label) {
        // Null when the label has no widget or its widget is of another type, so tests check the
        // pointer before use.
        return dynamic_cast<W*>(window->widgetFor(label));
    }

    Event nextEvent() { return panel.waitForEvent(0); }

    // Members are built in declaration order: clock and services before the run-time that takes
    // them, and the run-time before the view and panel that take it.
    sys::VirtualClock clock;
    sys::HeadlessServices services;
    panel::Runtime runtime{clock, services};
    QtView view{runtime, ViewOptions{1}};
    panel::Panel panel{runtime, "Test"};
    PanelWindow* window = nullptr;
};

TEST_F(PanelViewTest, APlainWriteShowsInItsWidgetAtTheNextPump) {
    ASSERT_NE(window, nullptr);
    panel.set(Number, 1.5);
    panel.set(Text, std::string("hello"));
    panel.set(Lamp, true);
    // The write is held in the model; the label still shows the start value until the run-time
    // pumps.
    EXPECT_EQ(widget<QLabel>("Number")->text(), "0.000");  // not before the pump
    runtime.pump();
    EXPECT_EQ(widget<QLabel>("Number")->text(), "1.500");
    EXPECT_EQ(widget<QLabel>("Text")->text(), "hello");
    // Number is registered for events, yet set raises none; only signal and user input do.
    EXPECT_EQ(panel.pendingEvents(), 0u);  // a plain write raises no event
}

TEST_F(PanelViewTest, AClickOnStopGivesExactlyOneEventWithOldAndNewValue) {
    auto* stop = widget<QPushButton>("Stop");
    ASSERT_NE(stop, nullptr);
    EXPECT_EQ(stop->text(), "Stop");
    // A click toggles the model from false to true and queues the event at once, before any pump.
    stop->click();
    ASSERT_EQ(panel.pendingEvents(), 1u);
    Event e = nextEvent();
    EXPECT_EQ(e.type, Event::Type::ValueChange);
    EXPECT_EQ(e.label, "Stop");
    EXPECT_EQ(std::get<bool>(e.oldValue), false);
    EXPECT_EQ(std::get<bool>(e.newValue), true);
    EXPECT_TRUE(panel.get(Stop));
    runtime.pump();
    // The checked state and the on colour reach the button only at the pump.
    EXPECT_TRUE(stop->isChecked());
    EXPECT_EQ(stop->palette().color(QPalette::Button), QColor(255, 0, 0));
}

TEST_F(PanelViewTest, ARingSelectionGivesOneEventAndTheSameItemNone) {
    auto* ring = widget<QComboBox>("Ring");
    ASSERT_NE(ring, nullptr);
    ASSERT_EQ(ring->count(), 3);
    // Down moves the ring from item 0 to 1, giving exactly one event with old 0 and new 1.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(ring, &down);
    ASSERT_EQ(panel.pendingEvents(), 1u);
    Event e = nextEvent();
    EXPECT_EQ(e.label, "Ring");
    EXPECT_EQ(std::get<uint16_t>(e.oldValue), 0);
    EXPECT_EQ(std::get<uint16_t>(e.newValue), 1);
    EXPECT_EQ(panel.get(Ring), 1);
    // Re-activating the item the model already holds changes no value, so no event is queued.
    emit ring->activated(1);  // the same item again
    EXPECT_EQ(panel.pendingEvents(), 0u);
}

TEST_F(PanelViewTest, ARingValueBeyondItsItemsShowsNoText) {
    // Value 7 with only three items leaves the ring with index -1 and no text; once eight items
    // are set, the same value shows "h" after the pump.
    panel.set(Ring, uint16_t{7});
    runtime.pump();
    EXPECT_EQ(widget<QComboBox>("Ring")->currentIndex(), -1);
    EXPECT_EQ(widget<QComboBox>("Ring")->currentText(), "");
    panel.setItems("Ring", {"a", "b", "c", "d", "e", "f", "g", "h"});
    runtime.pump();
    EXPECT_EQ(widget<QComboBox>("Ring")->currentText(), "h");
}

TEST_F(PanelViewTest, ASignallingWriteGivesItsEventEvenWhenTheValueIsUnchanged) {
    // signal queues its event even though 0.0 equals the held value, so old and new both read 0.0.
    panel.signal(Number, 0.0);
    ASSERT_EQ(panel.pendingEvents(), 1u);
    Event e = nextEvent();
    EXPECT_EQ(e.label, "Number");
    EXPECT_EQ(std::get<double>(e.oldValue), 0.0);
    EXPECT_EQ(std::get<double>(e.newValue), 0.0);
    panel.signal(Number, 2.25);
    runtime.pump();
    EXPECT_EQ(widget<QLabel>("Number")->text(), "2.250");
}

TEST_F(PanelViewTest, HiddenStateControlsGetNoWidget) {
    EXPECT_EQ(window->widgetFor("State"), nullptr);
    EXPECT_NE(window->widgetFor("Number"), nullptr);
    // 252 leaves a margin past the 240-pixel window; a widget placed at State's x of 300 would
    // fail here.
    for (QWidget* w : window->findChildren<QWidget*>()) EXPECT_LT(w->geometry().left(), 252) << "off-screen widget";
}

TEST_F(PanelViewTest, InvisibleControlsAndOtherPagesAreHidden) {
    EXPECT_TRUE(window->widgetFor("Number")->isVisibleTo(window));
    EXPECT_TRUE(window->captionFor("Number")->isVisibleTo(window));
    EXPECT_FALSE(window->widgetFor("On page 1")->isVisibleTo(window));
    EXPECT_FALSE(window->captionFor("On page 1")->isVisibleTo(window));

    // Both the visibility change and the page change take effect at the pump, and each caption
    // follows its control.
    panel.setVisible("Number", false);
    panel.set(Tabs, uint16_t{1});
    runtime.pump();
    EXPECT_FALSE(window->widgetFor("Number")->isVisibleTo(window));
    EXPECT_FALSE(window->captionFor("Number")->isVisibleTo(window));
    EXPECT_TRUE(window->widgetFor("On page 1")->isVisibleTo(window));
    EXPECT_TRUE(window->captionFor("On page 1")->isVisibleTo(window));
}

TEST_F(PanelViewTest, APressOnATabAsksForItsPage) {
    auto* tabs = widget<TabControlWidget>("Tabs");
    ASSERT_NE(tabs, nullptr);
    // A press at the centre of the second tab asks for page 1; the widget shows that page only
    // after the pump.
    QPoint onSecond = tabs->tabRect(1).center();
    QMouseEvent press(QEvent::MouseButtonPress, onSecond, tabs->mapToGlobal(onSecond), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(tabs, &press);
    ASSERT_EQ(panel.pendingEvents(), 1u);
    Event e = nextEvent();
    EXPECT_EQ(e.label, "Tabs");
    EXPECT_EQ(std::get<uint16_t>(e.newValue), 1);
    runtime.pump();
    EXPECT_EQ(tabs->page(), 1);
    EXPECT_TRUE(window->widgetFor("On page 1")->isVisibleTo(window));
}

TEST_F(PanelViewTest, CheckBoxNumericInputTextInputAndSlideGiveTypedEvents) {
    widget<QCheckBox>("Box")->click();
    Event e = nextEvent();
    EXPECT_EQ(e.label, "Box");
    EXPECT_EQ(std::get<bool>(e.newValue), true);

    auto* input = widget<NumberBox>("Input");
    input->editor()->setText("3.5");
    emit input->editor()->editingFinished();
    e = nextEvent();
    EXPECT_EQ(e.label, "Input");
    EXPECT_EQ(std::get<double>(e.newValue), 3.5);
    // The pump lets the box take the model's 3.5, so typing 3.5 again is no change and raises no
    // event.
    runtime.pump();
    input->editor()->setText("3.5");  // no change, no event
    emit input->editor()->editingFinished();
    EXPECT_EQ(panel.pendingEvents(), 0u);

    auto* entry = widget<QLineEdit>("Entry");
    entry->setText("note");
    emit entry->editingFinished();
    e = nextEvent();
    EXPECT_EQ(e.label, "Entry");
    EXPECT_EQ(std::get<std::string>(e.newValue), "note");

    auto* slide = window->widgetFor("Slide");
    // Seven tenths of the width maps to 7 on the slide's scale.
    QPoint at(slide->width() * 7 / 10, 2);
    QMouseEvent press(QEvent::MouseButtonPress, at, slide->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(slide, &press);
    e = nextEvent();
    EXPECT_EQ(e.label, "Slide");
    EXPECT_EQ(std::get<uint32_t>(e.newValue), 7u);
}

TEST_F(PanelViewTest, DisabledControlsTakeNoInputAndGreyedOnesLookDisabled) {
    // Level 2 disables the widget outright; level 1 keeps it enabled but lets mouse events pass
    // through it, so it takes no clicks while looking greyed.
    panel.setDisabled("Stop", 2);
    panel.setDisabled("Box", 1);
    runtime.pump();
    EXPECT_FALSE(window->widgetFor("Stop")->isEnabled());
    EXPECT_TRUE(window->widgetFor("Box")->isEnabled());
    EXPECT_TRUE(window->widgetFor("Box")->testAttribute(Qt::WA_TransparentForMouseEvents));
    widget<QPushButton>("Stop")->click();
    EXPECT_EQ(panel.pendingEvents(), 0u);
}

TEST_F(PanelViewTest, ColoursFollowTheModel) {
    panel.setTextColour("Number", 0x0000FF);
    panel.setBackgroundColour("Number", 0x0099FF);
    runtime.pump();
    const QPalette pal = window->widgetFor("Number")->palette();
    // 0x0000FF reads as red and 0x0099FF as (255, 153, 0): red from the low byte, green 0x99 =
    // 153, blue 0.
    EXPECT_EQ(pal.color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(pal.color(QPalette::Window), QColor(255, 153, 0));
}

TEST_F(PanelViewTest, ClosingTheWindowThroughTheDesktopSetsTheStopFlag) {
    EXPECT_FALSE(runtime.stopRequested());
    // Closing through the window both sets the run-time's stop request and queues a Stop event.
    window->close();
    EXPECT_TRUE(runtime.stopRequested());
    EXPECT_EQ(nextEvent().type, Event::Type::Stop);
}

TEST_F(PanelViewTest, DialogsOpenModalOverTheMainWindowAndCloseWithTheirPanel) {
    {
        // The dialog panel lives only in this block, so its destruction is what closes the window
        // opened again at the block's end.
        panel::Panel dialog(runtime, "Dialog");
        runtime.openWindow(dialog);
        PanelWindow* w = view.windowFor(dialog);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->windowModality(), Qt::ApplicationModal);
        EXPECT_EQ(view.topWindow(), w);
        EXPECT_EQ(view.mainWindow(), window);
        runtime.closeWindow(dialog);
        EXPECT_EQ(view.windowFor(dialog), nullptr);
        runtime.openWindow(dialog);  // the panel goes away while open
    }
    // After the dialog's panel is gone, the main window is on top again and is the one open
    // window.
    EXPECT_EQ(view.topWindow(), window);
    EXPECT_EQ(runtime.openWindows().size(), 1u);
    EXPECT_FALSE(runtime.stopRequested());  // an orderly close is no stop
}

TEST_F(PanelViewTest, ScaleMultipliesGeometryAndFonts) {
    sys::VirtualClock c2;
    sys::HeadlessServices s2;
    // A separate run-time and view at scale 3, so the fixture's scale-1 window plays no part.
    panel::Runtime rt(c2, s2);
    QtView big(rt, ViewOptions{3});
    panel::Panel p(rt, "Big");
    auto& n = p.add(Number, Kind::NumericDisplay, 0.0);
    n.rect = {10, 20, 30, 15};
    n.font.pointSize = 12;
    rt.openWindow(p);
    PanelWindow* w = big.windowFor(p);
    // 720 x 960 is the 240 x 320 window at scale 3; the rect {10, 20, 30, 15} becomes {30, 60, 90,
    // 45} the same way.
    EXPECT_EQ(w->size(), QSize(720, 960));
    EXPECT_EQ(w->widgetFor("Number")->geometry(), QRect(30, 60, 90, 45));
    // A nominal font height is the height of a line of text.
    EXPECT_NEAR(QFontMetrics(w->widgetFor("Number")->font()).height(), 36, 2);
}

// Charts: the history reaches the chart widget when it is shown; a hidden
// chart is drawn when it becomes visible.
TEST(PanelViewCharts, ChartsDrawTheirModelWhenShown) {
    test::App();
    sys::VirtualClock clock;
    sys::HeadlessServices services;
    panel::Runtime runtime(clock, services);
    QtView view(runtime, ViewOptions{1});
    panel::Panel p(runtime, "Charts");
    const ControlId<double> Chart{"Chart"};
    auto& c = p.add(Chart, Kind::WaveformChart, 0.0);
    c.rect = {0, 0, 200, 150};
    // Four graphs, so each appended point carries four values, one per graph.
    c.chart = std::make_shared<panel::WaveformChartModel>(4, 1024);
    c.chart->xMax = 10;
    c.visible = false;
    runtime.openWindow(p);
    auto* chart = dynamic_cast<ChartWidget*>(view.windowFor(p)->widgetFor("Chart"));
    ASSERT_NE(chart, nullptr);
    p.control("Chart").chart->appendPoint({1, 2, 3, 4});
    runtime.pump();
    // While hidden, the chart gets no data, so its frame has no x values at the pump.
    EXPECT_TRUE(chart->frame().xs.empty() || chart->frame().xs[0].empty());  // hidden: not drawn
    p.setVisible("Chart", true);
    runtime.pump();
    ASSERT_EQ(chart->graphCount(), 4);
    EXPECT_EQ(chart->graph(0)->dataCount(), 1);
    p.control("Chart").chart->appendPoint({5, 6, 7, 8});  // a model append without Panel::edit
    // Advancing the virtual clock by one frame lets the next pump redraw; the second point then
    // shows as a second value in each graph.
    clock.advance(kChartFrameMs);                         // a chart is drawn at most once a frame
    runtime.pump();
    EXPECT_EQ(chart->graph(3)->dataCount(), 2);
}

}  // namespace
}  // namespace hm::qt
