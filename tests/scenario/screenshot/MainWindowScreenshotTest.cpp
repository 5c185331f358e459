// Renders the main window on each of its four pages (and the Plot page with
// each of its three charts, and the message box) to PNG files in the working
// folder, and checks pixels that a broken layout would change: the page
// background, the red-on-black "B (Num)" display, the tab strip, the title.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QStyleFactory>

#include <cmath>
#include <string>

#include "platform/panel/Panel.h"
#include "platform/qt/PanelWindow.h"
#include "platform/qt/QtView.h"
#include "platform/system/Clock.h"
#include "platform/qt/QtApp.h"
#include "screen/MainPanelControls.h"
#include "screen/MainPanelData.h"
#include "screen/MainPanelWindow.h"
#include "TitleImage.h"

namespace hm {
namespace {

using namespace screen::ctl;

// Each panel unit renders as `kScale` image pixels, so a 240 by 320 panel becomes a 480 by 640
// image; `At` and `Count` convert panel coordinates with it.
constexpr int kScale = 2;

using hm::qt::test::App;

// The fixture builds the main panel, fills its display fields with fixed text and numbers, and
// opens it in a Qt view on a virtual clock. `window` points into `view`, and each test then
// switches pages and grabs images of it.
class MainWindowScreenshot : public ::testing::Test {
  protected:
    MainWindowScreenshot() {
        App();
        panel = screen::MainPanelData(runtime);
        // `MainPanelWindow` reports failure through `status`; false means the window description
        // was built.
        EXPECT_FALSE(screen::MainPanelWindow(*panel).status);
        panel->set(Version, std::string("4.0"));
        panel->set(Info, std::string("Zorvix 3-axis probe\nSN 0A5C0123"));
        panel->set(CalDate, std::string("2026-01-15"));
        panel->set(Software, std::string("Driver 4.0"));
        panel->set(RecordFile, std::string("/home/user/Documents/zorvix_001.txt"));
        panel->set(BPlotValue, 1.234);
        panel->set(BFile, 1.234);
        panel->set(BSetup, 1.234);
        // Supplies the title decoration that the page test looks for at panel x 60, left of
        // "Version".
        view.setDecorationImage(kTitleDecoration, MakeTitleImage());
        runtime.openWindow(*panel);
        window = view.windowFor(*panel);
    }

    void showPage(uint16_t page) {
        panel->set(TabControl, page);
        settle();
    }
    // Five pumps give the view time to apply the last panel changes and lay the window out before
    // a grab.
    void settle() {
        for (int i = 0; i < 5; ++i) runtime.pump();
    }
    QImage shoot(const std::string& name) {
        QImage image = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_TRUE(image.save(QString::fromStdString(name + ".png")));
        return image;
    }
    // Samples the centre of a panel pixel's block: panel (239, 100) at scale 2 reads image pixel
    // (479, 201), the last column.
    static QColor At(const QImage& image, int x, int y) {
        return QColor(image.pixel(x * kScale + kScale / 2, y * kScale + kScale / 2));
    }
    // Pixels of roughly this colour inside a panel rectangle.
    static int Count(const QImage& image, QRect r, QColor c) {
        int n = 0;
        // `QRect::bottom()` and `right()` are inclusive, hence the `+ 1`: `QRect(0, 297, 236, 22)`
        // scans image rows 594 to 637.
        for (int y = r.top() * kScale; y < (r.bottom() + 1) * kScale; ++y)
            for (int x = r.left() * kScale; x < (r.right() + 1) * kScale; ++x) {
                QColor p(image.pixel(x, y));
                // Roughly this colour means each channel differs by less than 40, which tolerates
                // anti-aliased text edges.
                if (std::abs(p.red() - c.red()) < 40 && std::abs(p.green() - c.green()) < 40 &&
                    std::abs(p.blue() - c.blue()) < 40)
                    ++n;
            }
        return n;
    }

    sys::VirtualClock clock;
    sys::HeadlessServices services;
    panel::Runtime runtime{clock, services};
    qt::QtView view{runtime, qt::ViewOptions{kScale}};
    std::unique_ptr<panel::Panel> panel;
    // Owned by `view`; it stays null if `windowFor` found no window, which the first test asserts.
    qt::PanelWindow* window = nullptr;
};

const QColor kPage(0, 0, 136);

TEST_F(MainWindowScreenshot, EachPageOnItsBlueBackgroundWithTheTabStripBelow) {
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->size(), QSize(240 * kScale, 320 * kScale));
    const char* names[] = {"main_numeric", "main_plot", "main_file", "main_setup"};
    for (uint16_t page = 0; page < 4; ++page) {
        showPage(page);
        QImage image = shoot(names[page]);
        // Panel x 239 is the last column, so this reads the page background at the right edge.
        EXPECT_EQ(At(image, 239, 100), kPage) << names[page];
        // Row 294 lies between the lowest controls and the tab strip, which starts at row 297.
        EXPECT_EQ(At(image, 100, 294), kPage) << names[page] << ": below the bottom row";
        // Yellow tab text in the strip along the bottom edge.
        EXPECT_GT(Count(image, QRect(0, 297, 236, 22), QColor(255, 255, 0)), 20) << names[page];
        // The title image shows left of "Version"; the panel grey does not.
        EXPECT_NE(At(image, 60, 8), QColor(240, 240, 240)) << names[page];
        // "Version" black on white.
        EXPECT_EQ(At(image, 147, 1), QColor(255, 255, 255)) << names[page];
    }
}

TEST_F(MainWindowScreenshot, BNumIsRedOnBlack) {
    showPage(kNumeric);
    QImage image = shoot("main_numeric_b");
    // `bNum` spans panel x 72 to 206 and y 40 to 74; the two black samples sit just inside its
    // opposite corners.
    const QRect bNum(72, 40, 135, 35);
    EXPECT_EQ(At(image, 73, 41), QColor(0, 0, 0));
    EXPECT_EQ(At(image, 205, 73), QColor(0, 0, 0));
    EXPECT_GT(Count(image, bNum, QColor(255, 0, 0)), 200) << "the digits of 12.345";
    EXPECT_GT(Count(image, QRect(122, 105, 85, 19), QColor(255, 0, 0)), 50) << "Bx";
}

TEST_F(MainWindowScreenshot, OverRangeBarsFillRedUpToTheirValue) {
    for (auto id : {OverRangeNum, OverRangeSetup}) {
        // Each bar is made visible before its value is set, so the fill is drawn on the shown
        // page.
        panel->setVisible(id.label, true);
        panel->set(id, 1500000.0);
    }
    showPage(kNumeric);
    QImage numeric = shoot("main_numeric_overrange");
    EXPECT_EQ(At(numeric, 80, 244), QColor(255, 0, 0)) << "filled part";
    EXPECT_EQ(At(numeric, 155, 244), QColor(169, 179, 203)) << "track beyond the value";
    showPage(kSetup);
    QImage setup = shoot("main_setup_overrange");
    EXPECT_EQ(At(setup, 158, 163), QColor(255, 0, 0));
    EXPECT_EQ(At(setup, 220, 163), QColor(179, 179, 179));
}

TEST_F(MainWindowScreenshot, PlotPageWithEachChart) {
    // Some history in each chart, as the measuring cycle leaves it.
    auto& time = *panel->control(TimePlot).chart;
    time.setUpdateMode(panel::ChartUpdateMode::Sweep);
    time.xMin = 0;
    time.xMax = 6;
    // A fixed start time makes the time axis render the same on every run.
    const sys::TimeStamp t0 = sys::FromUnix(1781000000);
    // Forty points 0.25 s apart span 0 to 9.75 s, more than the 0 to 6 axis.
    for (int i = 0; i < 40; ++i) {
        double s = i * 0.25;
        time.appendPoint({2e-3 + 1e-3 * std::sin(s), 1e-3 * std::cos(s), -1e-3, 5e-4 * std::sin(2 * s)},
                         sys::AddSeconds(t0, s));
    }
    auto& sample = *panel->control(SamplePlot).chart;
    sample.setUpdateMode(panel::ChartUpdateMode::Sweep);
    sample.xMax = 190;
    for (int i = 0; i < 250; ++i) {
        double s = i * 0.1;
        sample.appendPoint({6 + std::sin(s), 4 * std::sin(s), 4 * std::cos(s), -3 + std::sin(3 * s)});
    }
    std::vector<double> spectrum(513);
    // A narrow peak of height 20 centred on bin 100, on a 0.01 floor with a ripple of up to 0.012
    // from `k % 7`.
    for (size_t k = 0; k < spectrum.size(); ++k)
        spectrum[k] = 0.01 + 20.0 * std::exp(-std::pow((double(k) - 100.0) / 3.0, 2.0)) + (k % 7) * 0.002;
    // The x step is 1250/512 ≈ 2.44 per bin, so the cursor at bin 100 sits near x 244.1, at the
    // peak's height of about 20.
    panel->edit(XYPlot).xy->setWaveform(0.0, 1250.0 / 512.0, spectrum);
    panel->edit(XYPlot).xy->setCursor(100 * 1250.0 / 512.0, 20.0);

    showPage(kPlot);
    QImage timeImage = shoot("main_plot_time");
    EXPECT_GT(Count(timeImage, QRect(30, 30, 200, 180), QColor(109, 109, 131)), 1000) << "time plot area";

    // Only one chart is visible at a time, so each image is taken after hiding the previous chart
    // and showing the next.
    panel->setVisible(TimePlot, false);
    panel->setVisible(SamplePlot, true);
    settle();
    QImage sampleImage = shoot("main_plot_sample");
    EXPECT_GT(Count(sampleImage, QRect(30, 30, 200, 180), QColor(0, 0, 0)), 1000) << "sample plot area";
    EXPECT_GT(Count(sampleImage, QRect(30, 30, 200, 180), QColor(255, 66, 66)), 20) << "plot 1";

    panel->setVisible(SamplePlot, false);
    panel->setVisible(XYPlot, true);
    settle();
    QImage xyImage = shoot("main_plot_xy");
    EXPECT_GT(Count(xyImage, QRect(40, 30, 190, 180), QColor(255, 255, 255)), 20) << "the spectrum";
}

TEST_F(MainWindowScreenshot, TheMessageBoxCoversThePage) {
    showPage(kNumeric);
    panel->set(Message, std::string("\nNo instrument\nconnected "));
    panel->setVisible(Message.label, true);
    // The message and its Close button are both made visible, as when the application shows a
    // message over the page.
    panel->setVisible(Close.label, true);
    settle();
    QImage image = shoot("main_message");
    EXPECT_EQ(At(image, 50, 45), QColor(255, 255, 0));
    EXPECT_GT(Count(image, QRect(42, 38, 156, 160), QColor(255, 0, 0)), 100) << "red text";
}

}  // namespace
}  // namespace hm
