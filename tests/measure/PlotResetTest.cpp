// The sample chart's decimation and the chart point counter: "UI: Clear Plot"
// chooses the factor in the raw display type and clears both charts; every idle
// time-out advances the counter by the points one block adds, and at 5000 asks
// for a clear. A factor of 0 is taken as 1.
#include <gtest/gtest.h>

#include <vector>

#include "measure/PlotReset.h"
#include "measure/PlotUpdate.h"
#include "screen/MainPanelControls.h"
#include "support/MainFixture.h"

namespace hm::measure {
namespace {

namespace ctl = screen::ctl;
using mainroutine::StateQueue;
using mainroutine::UIState;

// Values written to TrigSource: immediate, timer and bus trigger.
constexpr uint16_t kImmediate = 0, kTimer = 1, kBus = 2;

// Reads the whole configuration from the panel, changes only the trigger period, count, source and
// averaging, and writes it back, so every other field keeps its value.
void Configure(panel::Panel& p, double period, uint16_t count, uint16_t source = kTimer, uint16_t averaging = 10) {
    config::ZorvixConfig zc = p.get(ctl::ZorvixConfig);
    zc.TrigPeriod = period;
    zc.TrigCount = count;
    zc.TrigSource = source;
    zc.AvgCount = averaging;
    p.set(ctl::ZorvixConfig, zc);
}

// Returns the chart model behind a control for editing. The test fills it with points so a clear
// can be seen.
panel::WaveformChartModel& Chart(panel::Panel& p, std::string_view label) { return *p.edit(label).chart; }

// The expected factors fit min(count, ceil(6 / (spacing x 190))), where 190 is the sample chart's
// width. The spacing is the larger of the period and 0.0001465 x averaging. Immediate ignores the
// period. For example, 0.01 s with averaging 10 gives a spacing of 0.01 and 6 / 1.9 = 3.157, so 4.
// The spacing 0.001465 gives 6 / 0.27835 = 21.56, so 22.
TEST(DecimationFactor, AboutSixSecondsAcrossTheSampleChart) {
    // The samples are as far apart as the probe takes them: 0.0001465 s x the
    // averaging with "Immediate", never closer than that with the timer.
    struct Case {
        double period;
        uint16_t count;
        uint16_t source, averaging;
        uint16_t factor;
    } cases[] = {
        {0.01, 10, kTimer, 10, 4},          // ceil(3.157...)
        {0.01, 3, kTimer, 10, 3},           // capped by the count
        {0.04, 25, kTimer, 10, 1},          // ceil(0.789...)
        {0.000488, 2048, kTimer, 1, 65},    // ceil(64.7...)
        {0.000488, 2048, kTimer, 10, 22},   // 0.001465 s apart: ceil(21.56...)
        {0.04, 2048, kImmediate, 10, 22},   // the stored period plays no part
        {0.04, 2048, kImmediate, 1, 216},   // ceil(215.56...)
        {0.04, 2048, kImmediate, 1000, 1},  // 0.1465 s apart
        {0.0, 2048, kBus, 10, 2048},        // 6 / 0 saturates at 65535; the count is smaller
        {-0.01, 10, kBus, 10, 0},           // a negative period saturates at 0
        {0.01, 0, kTimer, 10, 0},
    };
    for (const Case& c : cases) {
        test::MainFixture f;
        Configure(f.panel(), c.period, c.count, c.source, c.averaging);
        EXPECT_EQ(DecimationFactorOf(f.panel().get(ctl::ZorvixConfig)), c.factor)
            << c.period << " " << c.count << " source " << c.source << " averaging " << c.averaging;
    }
}

// Display type 0 (raw) recomputes the factor from the configuration: 0.01 s and 10 samples give 4.
// It sets the sample chart's x-range to 0..190, zeroes the point counter and empties both charts.
TEST(ClearPlots, RawDisplayChoosesTheFactorAndClearsBothCharts) {
    test::MainFixture f;
    panel::Panel& p = f.panel();
    Configure(p, 0.01, 10);
    p.set(ctl::DisplayTypePlot, uint16_t{0});
    // A non-zero counter shows that ClearPlots resets it.
    p.set(ctl::ResetPlotsPDA, uint16_t{1234});
    Chart(p, ctl::TimePlot).appendPoint({1, 2, 3, 4});
    Chart(p, ctl::SamplePlot).appendPoint({1, 2, 3, 4});
    ClearPlots(*f.ctx);
    EXPECT_EQ(p.get(ctl::DecimatingFactor), 4);
    EXPECT_EQ(p.get(ctl::ResetPlotsPDA), 0);
    EXPECT_EQ(p.control(ctl::SamplePlot).chart->xMin, 0.0);
    EXPECT_EQ(p.control(ctl::SamplePlot).chart->xMax, 190.0);
    EXPECT_EQ(p.control(ctl::SamplePlot).chart->appended(), 0u);
    EXPECT_EQ(p.control(ctl::TimePlot).chart->appended(), 0u);
}

// For any other display type, the factor the panel holds (7 here) and the sample chart's x-range
// survive, but the counter is still zeroed and both charts are still emptied.
TEST(ClearPlots, OtherDisplayTypesKeepTheFactorAndTheScale) {
    for (uint16_t type : {1, 2, 3, 6, 9}) {
        test::MainFixture f;
        panel::Panel& p = f.panel();
        Configure(p, 0.01, 10);
        p.set(ctl::DisplayTypePlot, type);
        p.set(ctl::DecimatingFactor, uint16_t{7});
        const double xMax = p.control(ctl::SamplePlot).chart->xMax;
        Chart(p, ctl::TimePlot).appendPoint({1, 2, 3, 4});
        Chart(p, ctl::SamplePlot).appendPoint({1, 2, 3, 4});
        p.set(ctl::ResetPlotsPDA, uint16_t{77});
        ClearPlots(*f.ctx);
        EXPECT_EQ(p.get(ctl::DecimatingFactor), 7) << type;
        EXPECT_EQ(p.control(ctl::SamplePlot).chart->xMax, xMax) << type;
        EXPECT_EQ(p.get(ctl::ResetPlotsPDA), 0) << type;
        EXPECT_EQ(p.control(ctl::SamplePlot).chart->appended(), 0u) << type;
        EXPECT_EQ(p.control(ctl::TimePlot).chart->appended(), 0u) << type;
    }
}

// A counter already at or above 5000 is left alone and the call returns a ClearPlot request. Below
// 5000, the counter grows by one block's points and no request is made, so 4999 reaches 5000
// silently. Raw adds floor(count / factor): 10 samples at factor 4 add 2. sDev and P-P add 1 even
// under Hold. The FFT types 3 and 6 add nothing. A factor of 0 counts as 1, so 10 samples add 10.
// 4999 + 2048 = 7047 still fits in 16 bits.
TEST(ResetPlotsRequest, CountsThePointsOfOneBlockPerTimeOut) {
    struct Case {
        const char* name;
        uint16_t type;
        double period;
        uint16_t count;
        bool hold;
        uint16_t before;
        uint16_t after;
        // The states the call queues, empty when no clear is asked for.
        StateQueue request;
        // Defaults to the timer, so only the bus row names a source.
        uint16_t source = kTimer;
    } cases[] = {
        {"raw, 10 samples at 0.01 s: factor 4, two points", 0, 0.01, 10, false, 0, 2, {}},
        {"raw, 3 samples: factor 3, one point", 0, 0.01, 3, false, 10, 11, {}},
        {"sDev at 4999 reaches 5000", 1, 0.01, 10, false, 4999, 5000, {}},
        {"at 5000 asks for a clear", 1, 0.01, 10, false, 5000, 5000, {UIState::ClearPlot}},
        {"above 5000 as well", 0, 0.01, 10, false, 6000, 6000, {UIState::ClearPlot}},
        {"P-P while Hold is on", 2, 0.01, 10, true, 100, 101, {}},
        {"FFT adds nothing", 3, 0.01, 10, false, 100, 100, {}},
        {"FFT Z adds nothing", 6, 0.01, 10, false, 100, 100, {}},
        {"a negative bus period: factor 0 taken as 1", 0, -1.0, 10, false, 0, 10, {}, kBus},
        {"the largest block at 4999", 0, 1.0, 2048, false, 4999, 4999 + 2048, {}},
    };
    for (const Case& c : cases) {
        test::MainFixture f;
        panel::Panel& p = f.panel();
        Configure(p, c.period, c.count, c.source);
        p.set(ctl::DisplayTypePlot, uint16_t{0});
        // Runs under the raw type first so DecimatingFactor is set from this row's configuration
        // before the row's own display type takes over.
        ClearPlots(*f.ctx);  // the factor of the configuration
        p.set(ctl::DisplayTypePlot, c.type);
        p.set(ctl::Hold, c.hold);
        p.set(ctl::ResetPlotsPDA, c.before);
        EXPECT_EQ(ResetPlotsRequest(*f.ctx), c.request) << c.name;
        EXPECT_EQ(p.get(ctl::ResetPlotsPDA), c.after) << c.name;
    }
}

// Every factor-th sample, starting at sample 0, is divided by the given 10.0 before it reaches the
// plot: 0 and 40 become 0 and 4. Where Bx's row is shorter than B's, Bx receives 0 for the missing
// samples. Factor 0 takes every sample. A factor larger than the block adds no points.
TEST(UpdateSamplePlot, DecimatedRowsInTheDisplayedUnit) {
    struct Case {
        const char* name;
        uint16_t factor;
        std::vector<double> b, bx;
        std::vector<double> plotB, plotBx;  // what each plot receives
    } cases[] = {
        {"factor 4 of 10 samples: samples 0 and 4",
         4,
         {0, 10, 20, 30, 40, 50, 60, 70, 80, 90},
         {0, 10, 20, 30, 40, 50, 60, 70, 80, 90},
         {0, 4},
         {0, 4}},
        {"a shorter row is padded with 0", 2, {10, 20, 30, 40}, {10, 20}, {1, 3}, {1, 0}},
        {"factor 0 takes every sample", 0, {10, 20}, {30, 40}, {1, 2}, {3, 4}},
        {"a factor larger than the block adds nothing", 5, {10, 20}, {10, 20}, {}, {}},
    };
    for (const Case& c : cases) {
        // Four plots, matching the four rows passed to UpdateSamplePlot.
        panel::WaveformChartModel chart(4, 1024);
        std::array<std::vector<double>, 4> rows;
        // The rows go in as B, Bx, B, Bx, so plots 1 and 3 must receive the same Bx values. `rows`
        // is working storage handed to the routine.
        UpdateSamplePlot(chart, {c.b, c.bx, c.b, c.bx}, c.factor, 10.0, rows);
        EXPECT_EQ(chart.chronological(0), c.plotB) << c.name;
        EXPECT_EQ(chart.chronological(1), c.plotBx) << c.name;
        EXPECT_EQ(chart.chronological(3), c.plotBx) << c.name;
    }
}

}  // namespace
}  // namespace hm::measure
