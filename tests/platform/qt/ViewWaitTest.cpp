// The view's waits on the system clock: an idle wait sleeps in Qt's event loop
// until its deadline (one pump, not one every few milliseconds), a press or a
// window closed through the desktop ends it at once, and a chart change that
// came too soon for its frame is drawn while the wait goes on. A dialog that
// opens and waits while another wait is in progress (a wait nested in Qt's
// event loop) sleeps as well, and input to it ends its wait at once.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTimer>

#include <chrono>

#include "platform/panel/Panel.h"
#include "platform/qt/ControlItem.h"
#include "platform/qt/PanelWindow.h"
#include "platform/qt/QtApp.h"
#include "platform/qt/QtView.h"
#include "platform/system/Clock.h"

namespace hm::qt {
namespace {

using panel::ControlId;
using panel::Event;
using panel::Kind;

const ControlId<bool> Press{"Press"};
const ControlId<double> Chart{"Chart"};

class ViewWaits : public ::testing::Test {
  protected:
    ViewWaits() {
        test::App();
        auto& press = panel.add(Press, Kind::Button, false);
        press.rect = {10, 10, 40, 16};
        press.buttonText = "Go";
        auto& chart = panel.add(Chart, Kind::WaveformChart, 0.0);
        chart.rect = {0, 100, 240, 80};
        chart.chart = std::make_shared<panel::WaveformChartModel>(1, 64);
        panel.registerEvents({"Press"});
        runtime.openWindow(panel);
        window = view.windowFor(panel);
        // Counts the pumps and passes them on to the view.
        runtime.setWaitingPumpHook([this](uint32_t waitMs) {
            ++pumps;
            view.pump(waitMs);
        });
    }

    QPushButton* button(PanelWindow* w) const { return qobject_cast<QPushButton*>(w->widgetFor("Press")); }

    double secondsSince(std::chrono::steady_clock::time_point t) const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
    }

    sys::SystemClock clock;
    sys::HeadlessServices services;
    panel::Runtime runtime{clock, services};
    QtView view{runtime, ViewOptions{1}};
    panel::Panel panel{runtime, "Waits"};
    PanelWindow* window = nullptr;
    int pumps = 0;
};

TEST_F(ViewWaits, AnIdleWaitSleepsUntilItsDeadline) {
    ASSERT_TRUE(runtime.waitsInPlatform());
    const uint32_t start = clock.tickMs();
    EXPECT_EQ(panel.waitForEvent(start, 150).type, Event::Type::Timeout);
    EXPECT_GE(clock.tickMs() - start, 150u);
    EXPECT_LE(pumps, 3) << "a 5 ms slicing would pump 30 times";
}

TEST_F(ViewWaits, APressEndsTheWaitAtOnce) {
    QTimer::singleShot(10, window, [this] { qobject_cast<QPushButton*>(window->widgetFor("Press"))->click(); });
    const auto t0 = std::chrono::steady_clock::now();
    const Event e = panel.waitForEvent(20'000);
    EXPECT_EQ(e.type, Event::Type::ValueChange);
    EXPECT_EQ(e.label, "Press");
    EXPECT_LT(secondsSince(t0), 10.0) << "the wait ran on to its deadline";
}

TEST_F(ViewWaits, ClosingTheWindowEndsAWaitWithoutDeadline) {
    bool rescued = false;
    QTimer::singleShot(10, window, [this] { window->close(); });
    QTimer rescue;  // ends a wait that the close did not end
    rescue.setSingleShot(true);
    QObject::connect(&rescue, &QTimer::timeout, [&] {
        rescued = true;
        runtime.requestStop();
        panel.userInput("Press", panel::Value{true});
    });
    rescue.start(20'000);
    EXPECT_EQ(panel.waitForEvent(-1).type, Event::Type::Stop);
    EXPECT_FALSE(rescued);
}

TEST_F(ViewWaits, AChartChangeTooSoonForItsFrameIsDrawnDuringTheWait) {
    auto& model = *panel.control("Chart").chart;
    uint64_t drawn = 0;
    bool withinOneFrame = false;
    // Two pumps within one frame; on a loaded machine that may take a few tries.
    for (int attempt = 0; attempt < 20 && !withinOneFrame; ++attempt) {
        clock.sleepMs(kChartFrameMs);  // the last frame has passed
        const uint32_t start = clock.tickMs();
        model.appendPoint({1.0});
        runtime.pump();  // drawn now
        drawn = window->writes().charts;
        model.appendPoint({2.0});  // within the same frame: drawn when the frame has passed
        runtime.pump();
        withinOneFrame = clock.tickMs() - start < kChartFrameMs;
    }
    ASSERT_TRUE(withinOneFrame) << "no two pumps within one frame";
    EXPECT_EQ(window->writes().charts, drawn);
    EXPECT_EQ(panel.waitForEvent(200).type, Event::Type::Timeout);
    EXPECT_EQ(window->writes().charts, drawn + 1) << "drawn while the application waited";
}

// A dialog that opens from a callback of Qt's event loop while the main
// window's wait is in progress, and waits on its own events there.
struct NestedDialog {
    explicit NestedDialog(panel::Runtime& runtime) : dialog{runtime, "Dialog"} {
        auto& press = dialog.add(Press, Kind::Button, false);
        press.rect = {10, 10, 40, 16};
        press.buttonText = "OK";
        dialog.registerEvents({"Press"});
    }
    panel::Panel dialog;
    Event::Type ended = Event::Type::Stop;
    int pumps = -1;
};

TEST_F(ViewWaits, ADialogWaitingWithinAWaitSleepsToo) {
    struct Case {
        const char* name;
        bool press;  // the dialog's button is pressed 10 ms into its wait
    };
    for (const Case& c : {Case{"idle until its deadline", false}, Case{"pressed", true}}) {
        SCOPED_TRACE(c.name);
        NestedDialog nested{runtime};
        double nestedSeconds = 0.0;
        QTimer::singleShot(10, window, [&] {
            runtime.openWindow(nested.dialog);
            PanelWindow* dialogWindow = view.windowFor(nested.dialog);
            if (c.press) QTimer::singleShot(10, dialogWindow, [&] { button(dialogWindow)->click(); });
            const int before = pumps;
            const auto t0 = std::chrono::steady_clock::now();
            nested.ended = nested.dialog.waitForEvent(c.press ? 20'000 : 150).type;
            nestedSeconds = secondsSince(t0);
            nested.pumps = pumps - before;
            runtime.closeWindow(nested.dialog);
            button(window)->click();  // ends the main window's wait
        });
        const Event outer = panel.waitForEvent(20'000);
        EXPECT_EQ(outer.type, Event::Type::ValueChange);
        EXPECT_EQ(outer.label, "Press");
        EXPECT_EQ(nested.ended, c.press ? Event::Type::ValueChange : Event::Type::Timeout);
        EXPECT_LE(nested.pumps, 3) << "the dialog's wait spun instead of sleeping";
        EXPECT_LT(nestedSeconds, 10.0) << "the dialog's wait ran on to its deadline";
    }
}

TEST_F(ViewWaits, ClosingTheMainWindowEndsANestedWaitAndTheOuterOne) {
    NestedDialog nested{runtime};
    QTimer::singleShot(10, window, [&] {
        runtime.openWindow(nested.dialog);
        QTimer::singleShot(10, window, [this] { window->close(); });
        nested.ended = nested.dialog.waitForEvent(20'000).type;
        runtime.closeWindow(nested.dialog);
    });
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(panel.waitForEvent(20'000).type, Event::Type::Stop);
    EXPECT_EQ(nested.ended, Event::Type::Stop);
    EXPECT_LT(secondsSince(t0), 10.0) << "a wait ran on to its deadline";
}

}  // namespace
}  // namespace hm::qt
