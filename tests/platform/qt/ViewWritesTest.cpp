// The view writes a widget only when what it shows really changed, and draws
// a chart at most once per kChartFrameMs however often its model changes, the
// last change always drawn in the end. The idle loop rewrites controls with
// what they hold many times a second; none of that may reach the widgets.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include <cmath>
#include <limits>

#include "platform/panel/Panel.h"
#include "platform/qt/ChartWidget.h"
#include "platform/qt/PanelWindow.h"
#include "platform/qt/QtApp.h"
#include "platform/qt/QtView.h"
#include "platform/system/Clock.h"

namespace hm::qt {
namespace {

using panel::ControlId;
using panel::Kind;

// The text given to each id is also its label, which the tests pass as plain strings to control(),
// setTextColour(), setVisible(), setItems() and widgetFor(), so the two spellings must stay the
// same.
const ControlId<double> Number{"Number"};
const ControlId<std::string> Text{"Text"};
const ControlId<bool> Press{"Press"};
const ControlId<bool> Lamp{"Lamp"};
const ControlId<bool> Box{"Box"};
const ControlId<uint16_t> Ring{"Ring"};
const ControlId<uint16_t> Tabs{"Tabs"};
const ControlId<double> Input{"Input"};
const ControlId<double> Bar{"Bar"};
const ControlId<double> Chart{"Chart"};
const ControlId<std::vector<double>> Samples{"Samples"};

// Builds one control of many kinds (display, button, LED, check box, ring, tabs, input, slide,
// array, chart) in a single panel, so one rewrite pass exercises every widget writer the view has
// for them.
class OnlyRealChanges : public ::testing::Test {
  protected:
    OnlyRealChanges() {
        test::App();
        auto& n = panel.add(Number, Kind::NumericDisplay, 1.0);
        n.rect = {10, 10, 80, 20};
        n.caption = "B";
        panel.add(Text, Kind::StringDisplay, std::string("text")).rect = {10, 40, 100, 20};
        auto& press = panel.add(Press, Kind::Button, false);
        press.rect = {200, 0, 30, 16};
        press.buttonText = "Go";
        press.onColour = 0x0000FF;
        press.offColour = 0xBCBCBC;
        panel.add(Lamp, Kind::SquareLED, true).rect = {120, 10, 8, 8};
        panel.add(Box, Kind::CheckBox, true).rect = {120, 30, 40, 16};
        auto& ring = panel.add(Ring, Kind::TextRing, uint16_t{1});
        ring.rect = {10, 70, 60, 16};
        ring.items = {"a", "b"};
        auto& tabs = panel.add(Tabs, Kind::TabControl, uint16_t{0});
        tabs.rect = {0, 100, 240, 60};
        tabs.items = {"One", "Two"};
        panel.add(Input, Kind::NumericInput, 2.5).rect = {10, 170, 60, 16};
        // A NaN value never compares equal to itself, so this slide shows whether rewriting a NaN
        // with the same NaN is still counted as no change.
        auto& bar = panel.add(Bar, Kind::Slide, std::numeric_limits<double>::quiet_NaN());
        bar.rect = {10, 200, 100, 10};
        bar.indicator = true;
        panel.add(Samples, Kind::Array, std::vector<double>{1, 2, 3}).rect = {120, 200, 100, 30};
        auto& chart = panel.add(Chart, Kind::WaveformChart, 0.0);
        chart.rect = {0, 240, 240, 80};
        chart.chart = std::make_shared<panel::WaveformChartModel>(1, 1024);
        chart.chart->xMax = 1000;
        // The window is taken before the first pump, and that pump makes the initial writes; each
        // test reads writes() afterwards and takes those counts as its baseline.
        runtime.openWindow(panel);
        window = view.windowFor(panel);
        runtime.pump();
    }

    // Every control written again with what it holds, as the idle loop does.
    void rewriteEverything() {
        // Each control gets back exactly the value it already holds, through the same setter a
        // real change would use.
        for (const auto& c : panel.controls()) panel.setValue(c->label, c->value);
        // The text colour, visibility and items setters are covered too, each with what the
        // control already has.
        panel.setTextColour("Number", panel.control("Number").textColour);
        panel.setVisible("Text", true);
        panel.setItems("Ring", {"a", "b"});
    }

    sys::VirtualClock clock;
    sys::HeadlessServices services;
    // Members are built in declaration order, so clock and services exist before runtime takes
    // them, and runtime exists before view and panel are given it.
    panel::Runtime runtime{clock, services};
    // The scale is 1, the value ViewOptions takes as its first field.
    QtView view{runtime, ViewOptions{1}};
    panel::Panel panel{runtime, "Writes"};
    PanelWindow* window = nullptr;
};

TEST_F(OnlyRealChanges, NothingIsWrittenWithoutARealChange) {
    ASSERT_NE(window, nullptr);
    const ViewWrites before = window->writes();
    // The baseline must hold some writes, otherwise the equality below would also pass for a view
    // that never writes anything.
    EXPECT_GT(before.looks, 0u);
    auto* press = dynamic_cast<QPushButton*>(window->widgetFor("Press"));
    // The cache key changes whenever a new palette is set, so an unchanged key shows the button's
    // palette was not set again.
    const qint64 paletteKey = press->palette().cacheKey();

    // Each pass pumps with no change, rewrites everything, pumps again and moves the clock, so
    // time-gated chart frames get a chance to draw too; none of it may add a write.
    for (int pass = 0; pass < 3; ++pass) {
        runtime.pump();  // no model change at all
        rewriteEverything();
        runtime.pump();
        clock.advance(10);
    }
    EXPECT_EQ(window->writes(), before);
    // The style caches pixmaps by palette: a palette made again every pass would fill it.
    EXPECT_EQ(press->palette().cacheKey(), paletteKey);
}

TEST_F(OnlyRealChanges, AValueChangeWritesOnlyThatValue) {
    const ViewWrites before = window->writes();
    panel.set(Number, 2.0);
    runtime.pump();
    ViewWrites after = window->writes();
    // Only the value counter grows; the number's look stays as it was.
    EXPECT_EQ(after.values, before.values + 1);
    EXPECT_EQ(after.looks, before.looks);
    // The value 2.0 is shown as "2", without a trailing fraction.
    EXPECT_EQ(dynamic_cast<QLabel*>(window->widgetFor("Number"))->text(), "2");
}

TEST_F(OnlyRealChanges, ALookChangeWritesLookAndValueAndKeepsAButtonsStateColour) {
    panel.set(Press, true);
    runtime.pump();
    auto* press = dynamic_cast<QPushButton*>(window->widgetFor("Press"));
    // The on colour 0x0000FF shows as QColor(255, 0, 0), and the text colour 0x00FF00 set below
    // shows as green, so the lowest byte of these colour values is red.
    ASSERT_EQ(press->palette().color(QPalette::Button), QColor(255, 0, 0));

    const ViewWrites before = window->writes();
    panel.setTextColour("Press", 0x00FF00);
    runtime.pump();
    const ViewWrites after = window->writes();
    // A look change counts one look write and one value write, because the value is written again
    // with the new look.
    EXPECT_EQ(after.looks, before.looks + 1);
    EXPECT_EQ(after.values, before.values + 1);
    EXPECT_EQ(press->palette().color(QPalette::ButtonText), QColor(0, 255, 0));
    // Applying the new text colour must keep the on colour that the button's pressed state gave
    // it.
    EXPECT_EQ(press->palette().color(QPalette::Button), QColor(255, 0, 0)) << "the on colour stays";
    EXPECT_TRUE(press->isChecked());
}

TEST_F(OnlyRealChanges, AChartChangedAHundredTimesWithinOneFrameIsDrawnOnceThenShowsItsLastState) {
    auto* chart = dynamic_cast<ChartWidget*>(window->widgetFor("Chart"));
    ASSERT_NE(chart, nullptr);
    int replots = 0;
    // afterReplot counts the plot's own redraws independently of the view's chart counter; the two
    // must agree.
    QObject::connect(chart, &QCustomPlot::afterReplot, chart, [&replots] { ++replots; });
    auto& model = *panel.control("Chart").chart;
    // Moving a whole frame first puts the first append outside any frame already drawn, so it is
    // drawn at once.
    clock.advance(kChartFrameMs);

    const uint64_t drawn = window->writes().charts;
    for (int i = 1; i <= 100; ++i) {
        model.appendPoint({static_cast<double>(i)});
        runtime.pump();
        // One millisecond every third pass makes the 100 appends span 33 ms, so the test needs
        // kChartFrameMs above 33 for all of them to fall in one frame.
        if (i % 3 == 0) clock.advance(1);  // 100 blocks in 33 ms
    }
    EXPECT_EQ(window->writes().charts, drawn + 1);
    EXPECT_EQ(replots, 1);
    ASSERT_EQ(chart->frame().ys.size(), 1u);
    // Only the first point was drawn; the other 99 waited for the frame to end.
    EXPECT_EQ(chart->frame().ys[0].size(), 1u) << "the first block, drawn at once";

    // The frame has passed: the next pump draws the chart as it is now.
    clock.advance(kChartFrameMs);
    runtime.pump();
    EXPECT_EQ(window->writes().charts, drawn + 2);
    EXPECT_EQ(replots, 2);
    ASSERT_EQ(chart->frame().ys[0].size(), 100u);
    EXPECT_EQ(chart->frame().ys[0].back(), 100.0);

    // Nothing new: nothing drawn however long it waits.
    for (int i = 0; i < 5; ++i) {
        clock.advance(kChartFrameMs);
        runtime.pump();
    }
    EXPECT_EQ(window->writes().charts, drawn + 2);
    EXPECT_EQ(replots, 2);
}

}  // namespace
}  // namespace hm::qt
