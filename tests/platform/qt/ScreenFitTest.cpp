// The windows on screens from a hand-held's 240 x 320 to a desktop's 1920 x
// 1080: the scale they are drawn at, and the frames a window manager puts
// around them.
#include <gtest/gtest.h>

#include <QApplication>

#include <string>

#include "dialogs/SetupAlarmPanel.h"
#include "platform/qt/QtApp.h"
#include "platform/qt/ScreenFit.h"
#include "platform/qt/ViewedMainWindow.h"

namespace hm::qt {
namespace {

TEST(ScreenFit, OnlyHandheldScreensGoFullScreen) {
    EXPECT_TRUE(IsHandheldScreen({240, 320}));
    EXPECT_TRUE(IsHandheldScreen({640, 480}));
    EXPECT_FALSE(IsHandheldScreen({800, 600}));
    EXPECT_FALSE(IsHandheldScreen({1920, 1080}));
}

// The window a screen gets, with the frame a window manager puts around it,
// lies within the screen's available area: at the largest whole scale that
// does. On a hand-held's screen the window is shown full screen, without a
// frame; should the window manager keep the frame on all the same, the window
// still fits with it, or it is exactly the screen's size (which every window
// manager shows full screen).
TEST(ScreenFit, TheWindowWithATypicalFrameFitsTheAvailableArea) {
    const struct {
        QSize screen, available;
    } screens[] = {
        {{240, 320}, {240, 320}},  // the hand-held
        {{240, 320}, {240, 294}},  // the hand-held with its task bar
        {{320, 400}, {320, 400}},  // a larger hand-held
        {{480, 640}, {480, 614}},  // a hand-held at twice the size, with its task bar
        // Desktops, with and without a task bar or a dock.
        {{640, 800}, {640, 800}},
        {{800, 600}, {800, 570}},
        {{1024, 768}, {1024, 738}},
        {{1024, 1280}, {1024, 1280}},
        {{1280, 1024}, {1280, 984}},
        {{1366, 768}, {1366, 728}},
        {{1920, 1080}, {1920, 1040}},
        {{1920, 1080}, {1920, 1080}},
        // Widths a few pixels more than a whole number of panels, less than the
        // frame's 10 across: the frame's left and right both count.
        {{725, 1000}, {725, 1000}},
        {{969, 1400}, {969, 1400}},
        {{1205, 1700}, {1205, 1700}},
        // Heights a few pixels more than whole panels, less than the frame's 40 down.
        {{1024, 1000}, {1024, 1000}},
        {{1280, 995}, {1280, 995}},
    };
    for (const auto& [screen, available] : screens) {
        const int scale = ScaleFor(screen, available);
        const QSize window = kPanelSize * scale;
        const QSize framed = window.grownBy(kTypicalFrame);
        SCOPED_TRACE(std::to_string(screen.width()) + " x " + std::to_string(screen.height()) + " (" +
                     std::to_string(available.width()) + " x " + std::to_string(available.height()) +
                     " available): scale " + std::to_string(scale));
        const auto within = [](QSize a, QSize b) { return a.width() <= b.width() && a.height() <= b.height(); };
        if (IsHandheldScreen(screen)) {
            EXPECT_TRUE(within(window, screen));
            EXPECT_TRUE(window == screen || within(framed, available));
            EXPECT_FALSE(within(kPanelSize * (scale + 1), screen)) << "a larger scale fits";
        } else {
            EXPECT_TRUE(within(framed, available));
            EXPECT_FALSE(within((kPanelSize * (scale + 1)).grownBy(kTypicalFrame), available)) << "a larger scale fits";
        }
    }
    EXPECT_EQ(ScaleFor({1024, 1280}, {1024, 1280}), 3);
    EXPECT_EQ(ScaleFor({480, 640}, {480, 614}), 2);
    EXPECT_EQ(FitScale({100, 100}, QMargins()), 1);
    EXPECT_EQ(FitScale({2560, 1400}, kTypicalFrame), 4);
    EXPECT_EQ(ScaleFor({1205, 1700}, {1205, 1700}), 4);
}

// A dialog over a full-screen main window (on a hand-held's screen) is shown
// full screen too: with a frame it would reach past the screen's edge. Over a
// framed main window it is framed.
TEST(ScreenFit, ADialogOverAFullScreenMainWindowIsFullScreenToo) {
    test::App();
    for (bool fullScreen : {true, false}) {
        test::ViewedMainWindow app(1);
        ASSERT_TRUE(app.built);
        PanelWindow* main = app.view.mainWindow();
        ASSERT_NE(main, nullptr);
        if (fullScreen) main->showFullScreen();
        QApplication::processEvents();
        auto dialog = dialogs::setupalarm::SetupAlarmPanelData(app.runtime);
        app.runtime.openWindow(*dialog);
        app.runtime.pump();
        const PanelWindow* window = app.view.windowFor(*dialog);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->isFullScreen(), fullScreen);
        app.runtime.closeWindow(*dialog);
    }
}

}  // namespace
}  // namespace hm::qt
