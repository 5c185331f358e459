// Points whose line would be invisible are drawn as a mark in their plot's
// colour, so a chart that holds a reading never looks empty: the first block's
// point of a time chart (on the left edge of its sweep), the first point of a
// new page just past its left edge, the first two blocks at one value, a point between
// gaps, the one point of a sample chart, a spectrum of one bin. And the time
// chart joins every two neighbouring points with a line, across the turn of a
// page too.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/panel/Control.h"
#include "platform/qt/ChartWidget.h"
#include "platform/qt/Look.h"
#include "platform/qt/QtApp.h"
#include "platform/system/TimeStamp.h"

namespace hm::qt {
namespace {

using panel::ChartUpdateMode;
using panel::LabelFormat;
using panel::Rgb;
using panel::WaveformChartModel;

constexpr uint32_t kWhite = Rgb(255, 255, 255), kRed = Rgb(255, 66, 66), kGreen = Rgb(14, 255, 0),
                   kBlue = Rgb(66, 194, 255);

// Where a point should show, in chart coordinates, and in which colour.
struct Expected {
    double x, y;
    uint32_t colour;
};

// The charts as the program sets them up once it has started.
WaveformChartModel TimeChart() {
    WaveformChartModel c(6, 1024);
    c.setUpdateMode(ChartUpdateMode::Sweep);
    c.look.plotColours = {kWhite, kRed, kGreen, kBlue, Rgb(255, 128, 0), Rgb(255, 128, 0)};
    c.look.plotAreaColour = Rgb(109, 109, 131);
    c.look.frameColour = Rgb(240, 240, 240);
    c.look.x = {"Time", LabelFormat::TimeOfDay, 3, 0.0, 20.0};
    c.look.y = {"B", LabelFormat::Fixed, 4, -0.002, 0.001};
    c.xMax = 6.0;
    return c;
}

WaveformChartModel SampleChart() {
    WaveformChartModel c(4, 1024);
    c.setUpdateMode(ChartUpdateMode::Sweep);
    c.look.plotColours = {kWhite, kRed, kGreen, kBlue};
    c.look.frameColour = Rgb(240, 240, 240);
    c.look.x = {"Time", LabelFormat::Fixed, 0, 0.0, 50.0};
    c.look.y = {"Amplitude", LabelFormat::Fixed, 0, -8.0, 4.0};
    c.xMax = 190.0;
    return c;
}

// One block in "sDev": one point per channel at the block's time, which is
// where the sweep starts.
std::vector<Expected> FirstBlockOfTimeChart(ChartWidget& w) {
    auto c = TimeChart();
    const sys::TimeStamp t = sys::FromUnix(1700000000);
    const std::vector<double> stats{4e-4, 1e-4, 2e-4, 3e-4};
    c.appendPoint(stats, t);
    w.draw(c);
    const double x = sys::ToSeconds(t);
    return {{x, stats[0], kWhite}, {x, stats[1], kRed}, {x, stats[2], kGreen}, {x, stats[3], kBlue}};
}

// Plot 1 left out of every other append: each of its points stands between gaps.
std::vector<Expected> PointsBetweenGaps(ChartWidget& w) {
    auto c = SampleChart();
    c.setUpdateMode(ChartUpdateMode::Strip);
    c.xMax = 10.0;
    for (int i = 0; i < 7; ++i) c.appendPoint(i % 2 ? std::vector<double>{-1.0} : std::vector<double>{-1.0, 3.0});
    w.draw(c);
    return {{2.0, 3.0, kRed}, {4.0, 3.0, kRed}};
}

std::vector<Expected> OneSampleOfSampleChart(ChartWidget& w) {
    auto c = SampleChart();
    c.appendPoint({1.0, 2.0, 3.0, 4.0});
    w.draw(c);
    return {{0.0, 2.0, kRed}, {0.0, 4.0, kBlue}};
}

std::vector<Expected> SpectrumOfOneBin(ChartWidget& w) {
    panel::XYGraphModel g;
    g.look.plotColours = {kWhite};
    g.logY = true;
    g.cursorVisible = false;
    g.setData({0.0}, {0.5});
    w.draw(g);
    return {{0.0, 0.5, kWhite}};
}

// Two blocks a tenth of a second apart with the same statistics (a quantised
// peak-to-peak value): their line, three pixels long and starting under the
// axis line, hardly shows.
std::vector<Expected> FirstTwoBlocksAtOneValue(ChartWidget& w) {
    auto c = TimeChart();
    const sys::TimeStamp t = sys::FromUnix(1700000000);
    const std::vector<double> stats{4e-4, 1e-4, 2e-4, 3e-4};
    c.appendPoint(stats, t);
    c.appendPoint(stats, sys::AddSeconds(t, 0.1));
    w.draw(c);
    return {{sys::ToSeconds(t), stats[1], kRed}};
}

// The block that turns the 6 s page, a hundredth of a second past its left
// edge: the line into it from the block before, across the edge, hardly shows.
std::vector<Expected> FirstBlockOfANewPageJustPastItsEdge(ChartWidget& w) {
    auto c = TimeChart();
    const sys::TimeStamp t = sys::FromUnix(1700000000);
    const std::vector<double> stats{4e-4, 1e-4, 2e-4, 3e-4};
    for (int i = 0; i < 6; ++i) c.appendPoint(stats, sys::AddSeconds(t, i));
    c.appendPoint(stats, sys::AddSeconds(t, 6.01));
    w.draw(c);
    const double x = sys::ToSeconds(t) + 6.01;
    return {{x, stats[0], kWhite}, {x, stats[1], kRed}, {x, stats[2], kGreen}, {x, stats[3], kBlue}};
}

struct Case {
    const char* name;
    int scale;
    std::vector<Expected> (*draw)(ChartWidget&);
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

const Case kCases[] = {
    {"FirstBlockOfTimeChart", 1, FirstBlockOfTimeChart},
    {"FirstBlockOfTimeChartAtScale3", 3, FirstBlockOfTimeChart},
    {"PointsBetweenGaps", 1, PointsBetweenGaps},
    {"OneSampleOfSampleChart", 2, OneSampleOfSampleChart},
    {"SpectrumOfOneBin", 1, SpectrumOfOneBin},
    {"FirstTwoBlocksAtOneValue", 1, FirstTwoBlocksAtOneValue},
    {"FirstBlockOfANewPageJustPastItsEdge", 1, FirstBlockOfANewPageJustPastItsEdge},
    {"FirstBlockOfANewPageJustPastItsEdgeAtScale3", 3, FirstBlockOfANewPageJustPastItsEdge},
};

// Pixels of exactly `colour` in the square of half side `radius` around `place`.
int PixelsOf(const QImage& image, QPoint place, uint32_t colour, int radius) {
    const QRgb wanted = ToQColor(colour).rgb();
    int count = 0;
    for (int y = place.y() - radius; y <= place.y() + radius; ++y)
        for (int x = place.x() - radius; x <= place.x() + radius; ++x)
            if (image.valid(x, y) && image.pixel(x, y) == wanted) ++count;
    return count;
}

// A chart of the main window's chart size at `scale`, shown.
std::unique_ptr<ChartWidget> ShownChart(int scale) {
    test::App();
    auto w = std::make_unique<ChartWidget>(nullptr, scale);
    w->resize(235 * scale, 231 * scale);
    w->show();
    return w;
}

class ChartMarks : public ::testing::TestWithParam<Case> {};

TEST_P(ChartMarks, PointsWithoutAVisibleLineShowAtTheirPlace) {
    const Case& k = GetParam();
    const auto chart = ShownChart(k.scale);
    ChartWidget& w = *chart;
    const std::vector<Expected> points = k.draw(w);
    w.replot(QCustomPlot::rpImmediateRefresh);
    const QImage image = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (const Expected& p : points) {
        const QPoint place(qRound(w.xAxis->coordToPixel(p.x)), qRound(w.yAxis->coordToPixel(p.y)));
        ASSERT_TRUE(w.axisRect()->rect().adjusted(0, 0, 1, 1).contains(place)) << k.name;
        // A mark on the plot area's edge shows whole, just inside it.
        EXPECT_GE(PixelsOf(image, place, p.colour, 3 * k.scale), 4 * k.scale * k.scale)
            << k.name << ": nothing of colour " << p.colour << " near " << place.x() << ", " << place.y();
    }
}

INSTANTIATE_TEST_SUITE_P(Charts, ChartMarks, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The time chart in "sDev" and "P-P" joins every two neighbouring points of a
// sweep with a line, from the first point of a page on, and so does the older
// sweep still showing to the right of the newest point, across a turn of the
// page too: blocks exactly a second apart (a block on every page's edge), and
// a second, a third and a tenth of a second apart with a few milliseconds of
// jitter as a probe's blocks have, over several pages of the 6 s sweep, at
// scales 1 and 3. Each chart is checked after every block.
struct Spacing {
    const char* name;
    double seconds;
    int blocks;
    int scale;
    bool jitter = true;
};
void PrintTo(const Spacing& s, std::ostream* os) { *os << s.name; }

class TimeChartLines : public ::testing::TestWithParam<Spacing> {};

TEST_P(TimeChartLines, EveryTwoNeighbouringPointsAreJoined) {
    const Spacing& k = GetParam();
    const auto chart = ShownChart(k.scale);
    ChartWidget& w = *chart;
    // Lines of exactly their plot's colour, to be found pixel by pixel.
    w.setNotAntialiasedElements(QCP::aeAll);
    auto c = TimeChart();
    const uint32_t colours[] = {kWhite, kRed, kGreen, kBlue};
    const sys::TimeStamp start = sys::FromUnix(1700000000);
    const double origin = sys::ToSeconds(start), span = c.xMax;
    std::vector<double> xs;                 // seconds since the first block
    std::vector<std::array<double, 4>> ys;  // per block: B, Bx, By, Bz
    double elapsed = 0.0;
    for (int block = 0; block < k.blocks; ++block) {
        const double wobble = 1e-5 * ((block * 7) % 5);
        const std::array<double, 4> stats{4e-4 + wobble, 1e-4 + wobble, 2e-4 - wobble, 3e-4 + wobble};
        c.appendPoint({stats.begin(), stats.end()}, sys::AddSeconds(start, elapsed));
        xs.push_back(elapsed);
        ys.push_back(stats);
        elapsed += k.seconds + (k.jitter ? 0.002 * ((block * 3) % 5) - 0.003 : 0.0);

        w.draw(c);
        w.replot(QCustomPlot::rpImmediateRefresh);
        const QImage image = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The page of the newest point; the older sweep shows right of it.
        const double last = xs.back(), page = w.frame().xLo - origin;
        ASSERT_TRUE(page < last || last == 0.0) << k.name << ": the newest point begins no page but the first";
        ASSERT_LE(last, page + span) << k.name;
        const double pixelsPerSecond = w.xAxis->coordToPixel(origin + 1.0) - w.xAxis->coordToPixel(origin);
        for (size_t i = 0; i + 1 < xs.size(); ++i) {
            const double a = xs[i], b = xs[i + 1];
            // What shows of the line from a to b: on the newest page from its
            // left edge up to the newest point; in the older sweep from a point
            // still showing there to the right edge.
            struct Part {
                double from, to, shift;
            };
            std::vector<Part> parts;
            if (b >= page) parts.push_back({std::max(a, page), b, 0.0});
            if (a < page && a >= page - span && a + span > last) parts.push_back({a, std::min(b, page), span});
            for (const Part& part : parts) {
                if ((part.to - part.from) * pixelsPerSecond < 3.0) continue;  // too short to find
                const double x = (part.from + part.to) / 2, along = (x - a) / (b - a);
                for (int p = 0; p < 4; ++p) {
                    const auto at = static_cast<size_t>(p);
                    const double y = ys[i][at] + (ys[i + 1][at] - ys[i][at]) * along;
                    const QPoint middle(qRound(w.xAxis->coordToPixel(origin + x + part.shift)),
                                        qRound(w.yAxis->coordToPixel(y)));
                    EXPECT_GE(PixelsOf(image, middle, colours[p], k.scale), 1)
                        << k.name << ", after block " << block << ": no line of plot " << p << " from " << a << " s to "
                        << b << " s" << (part.shift > 0 ? " in the older sweep" : "");
                }
            }
        }
        if (HasFailure()) break;
    }
}

const Spacing kSpacings[] = {
    {"ExactlyASecondApart", 1.0, 20, 1, false},
    {"ExactlyASecondApartAtScale3", 1.0, 20, 3, false},
    {"ASecondApart", 1.0, 20, 1},
    {"AShadeUnderASecondApartAtScale3", 0.996, 20, 3},
    {"SevenTenthsOfASecondApart", 0.7, 30, 1},
    {"AThirdOfASecondApart", 1.0 / 3, 40, 1},
    {"ATenthOfASecondApartAtScale3", 0.1, 130, 3},
};

INSTANTIATE_TEST_SUITE_P(Spacings, TimeChartLines, ::testing::ValuesIn(kSpacings),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hm::qt
