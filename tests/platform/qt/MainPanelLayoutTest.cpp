// The main window's looks as MainPanelWindow puts them into the model: page
// controls and their captions stay clear of the tab strip along the bottom,
// hidden state controls lie outside the window, and exactly the controls the
// window opens without are hidden.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/panel/Panel.h"
#include "platform/system/Clock.h"
#include "screen/MainPanelControls.h"
#include "screen/MainPanelData.h"
#include "screen/MainPanelWindow.h"

namespace hm::screen {
namespace {

// Every test starts from the model after MainPanelWindow has put its looks into it. The
// constructor expects the returned status to convert to false.
class MainPanelLayout : public ::testing::Test {
  protected:
    MainPanelLayout() {
        panel = MainPanelData(runtime);
        EXPECT_FALSE(MainPanelWindow(*panel).status);
    }
    sys::VirtualClock clock;
    sys::HeadlessServices services;
    // Declared after clock and services, so the runtime is built from them. The panel is destroyed
    // before the runtime.
    panel::Runtime runtime{clock, services};
    std::unique_ptr<panel::Panel> panel;
};

TEST_F(MainPanelLayout, PageControlsAndCaptionsStayAboveTheTabStrip) {
    const panel::Control& tabs = panel->control(ctl::TabControl.label);
    ASSERT_TRUE(tabs.tabsAtBottom);
    // The strip's top is the tab control's bottom edge less the tab height. For example, y 20,
    // height 280 and tab height 20 give 280.
    const int stripTop = tabs.rect.y + tabs.rect.height - tabs.tabHeight;
    EXPECT_LE(stripTop, 320 - 20) << "the strip is visible in the window";
    // Four tabs together span 236 pixels, inside the 240-pixel width checked below.
    EXPECT_EQ(tabs.tabWidth * 4, 236);
    for (const auto& c : panel->controls()) {
        // Controls with a negative page and hidden-state controls are not checked against the page
        // area.
        if (c->page < 0 || c->hiddenState) continue;
        EXPECT_GE(c->rect.y, tabs.rect.y) << c->label;
        EXPECT_LE(c->rect.y + c->rect.height, stripTop) << c->label;
        EXPECT_GE(c->rect.x, 0) << c->label;
        EXPECT_LE(c->rect.x + c->rect.width, 240) << c->label;
        EXPECT_GT(c->rect.width, 0) << c->label;
        if (!c->caption.empty()) {
            // The caption rect is relative to the control, so its top is offset by the control's
            // y.
            const int top = c->rect.y + c->captionRect.y;
            EXPECT_GE(top, tabs.rect.y) << c->label << " caption";
            EXPECT_LE(top + c->captionRect.height, stripTop) << c->label << " caption";
        }
    }
}

TEST_F(MainPanelLayout, HiddenStateControlsLieOutsideTheWindow) {
    int hidden = 0;
    for (const auto& c : panel->controls()) {
        if (!c->hiddenState) continue;
        ++hidden;
        // Each hidden-state control must start right of x 252 or below y 325, past the 240 by 320
        // area used above.
        EXPECT_TRUE(c->rect.x >= 252 || c->rect.y >= 325) << c->label;
    }
    // Guards against the loop passing with few or no hidden-state controls.
    EXPECT_GT(hidden, 40);
}

TEST_F(MainPanelLayout, TheWindowOpensWithExactlyTheseControlsHidden) {
    const std::set<std::string> hiddenAtStart = {
        "Keyboard",         "Message",       "Close",           "Peak Amplitude", "Peak Frequency",
        "Target Frequency", "OverRange Num", "OverRange Setup", "X-Y Plot",       "Sample plot"};
    for (const auto& c : panel->controls()) {
        if (c->hiddenState) continue;
        // A shown control is visible exactly when its label is not in the list. Hidden-state
        // controls are skipped.
        EXPECT_EQ(c->visible, hiddenAtStart.count(c->label) == 0) << c->label;
    }
}

TEST_F(MainPanelLayout, ChartsStartWithTheirScalesAndAStripChart) {
    const auto& time = *panel->control(ctl::TimePlot).chart;
    EXPECT_EQ(time.updateMode(), panel::ChartUpdateMode::Strip);
    EXPECT_EQ(time.look.plotColours.size(), 6u);
    EXPECT_EQ(time.look.x.format, panel::LabelFormat::TimeOfDay);
    EXPECT_EQ(time.look.x.decimals, 3);
    EXPECT_EQ(time.xMax, 100.0);
    const auto& sample = *panel->control(ctl::SamplePlot).chart;
    EXPECT_EQ(sample.plotCount(), 4);
    EXPECT_EQ(sample.historyLength(), 1024u);
    EXPECT_EQ(sample.yMin, -10.0);
    const auto& xy = *panel->control(ctl::XYPlot).xy;
    EXPECT_TRUE(xy.logY);
    EXPECT_EQ(xy.look.x.format, panel::LabelFormat::Scientific);
    EXPECT_EQ(xy.look.x.decimals, 6);
}

}  // namespace
}  // namespace hm::screen
