// One whole "UI: Plot" pass on a block of 2048 samples per channel, for each
// branch of the processing: the raw samples on the sample chart, the standard
// deviation or peak-to-peak value on the time chart, and the spectrum with its
// strongest tone. The charts run in sweep mode as in the application.
//
// This program counts every operator new (tests/support/AllocationWatch): after the first block, a pass must
// allocate nothing (the analysis plans, work buffers and chart histories are made
// once). A pass that allocates fails the benchmark, and so its smoke test. The
// one thing left out is the request the pass returns ([ "UI: Alarm" ] when an
// alarm test ran), a list of the main loop's.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "controller/StateCases.h"
#include "mainroutine/MainContext.h"
#include "measure/PlotReset.h"
#include "platform/panel/Runtime.h"
#include "platform/sim/SimulatedVisa.h"
#include "platform/system/Clock.h"
#include "platform/system/UserServices.h"
#include "platform/visa/NamedSemaphore.h"
#include "screen/MainPanelControls.h"
#include "screen/MainPanelData.h"
#include "screen/MainPanelWindow.h"
#include "support/AllocationWatch.h"

namespace {

using namespace hm;
namespace ctl = screen::ctl;

constexpr size_t kSamples = 2048;
constexpr double kSamplePeriod = 0.0005;

// The main routine's data without a display or an instrument.
struct Application {
    sys::VirtualClock clock{1000};
    sys::HeadlessServices services;
    panel::Runtime runtime{clock, services};
    sim::SimulatedVisa bus{clock, {}};
    visa::SemaphoreRegistry semaphores{runtime};
    config::SettingsRecord defaults = config::DefaultSettings();
    std::unique_ptr<panel::Panel> mainPanel = screen::MainPanelData(runtime);
    std::unique_ptr<mainroutine::MainContext> ctx;

    explicit Application(uint16_t displayType) {
        screen::MainPanelWindow(*mainPanel);
        ctx = std::make_unique<mainroutine::MainContext>(mainroutine::MainContext{
            *mainPanel, runtime, driver::DriverIo{bus, semaphores, runtime}, defaults, {}, {}});
        panel::Panel& p = *mainPanel;
        for (std::string_view chart : {ctl::TimePlot, ctl::SamplePlot})
            p.edit(chart).chart->setUpdateMode(panel::ChartUpdateMode::Sweep);
        config::ZorvixConfig zc = p.get(ctl::ZorvixConfig);
        zc.TrigCount = kSamples;
        zc.TrigPeriod = kSamplePeriod;
        p.set(ctl::ZorvixConfig, zc);
        p.set(ctl::DisplayTypePlot, uint16_t{0});
        measure::ClearPlots(*ctx);  // the sample chart's factor for this configuration
        p.set(ctl::DisplayTypePlot, displayType);
        p.set(ctl::Divisor, 1000.0);
        p.set(ctl::SamplePeriod, kSamplePeriod);
        p.set(ctl::Timestamp, sys::FromUnix(1'700'000'000));
        p.set(ctl::FloorHalfWidth, uint32_t{17});
        p.set(ctl::FloorHalfHeight, uint32_t{97});
        p.set(ctl::Dx, int16_t{17});
        p.set(ctl::Dy, int16_t{97});
        p.set(ctl::MaxB, true);
        p.set(ctl::MaxBx, true);
        // Every alarm group watches a channel; no beep. The last status code is
        // 205, so the pass asks for no "UI: Alarm": the request list is the main
        // loop's own vector (every idle time-out makes one too), not the block's
        // processing, which this program measures.
        p.set(ctl::CodeT1, int32_t{205});
        p.set(ctl::AlarmConfig, config::AlarmConfig{.Audio = false,
                                                    .AlarmRaw = 1,
                                                    .MaxRaw = 3000.0,
                                                    .MinRaw = 0.0,
                                                    .AlarmSDev = 2,
                                                    .MaxSDev = 50.0,
                                                    .MinSDev = 0.0,
                                                    .AlarmPP = 4,
                                                    .MaxPP = 200.0,
                                                    .MinPP = 0.0});
        // The simulated probe's field: a static vector, a 3 Hz tone on Bz, a little noise.
        std::vector<double> b(kSamples), bx(kSamples), by(kSamples), bz(kSamples);
        uint32_t noise = 12345;
        for (size_t i = 0; i < kSamples; ++i) {
            noise = noise * 1664525u + 1013904223u;
            const double n = (static_cast<double>(noise >> 8) / 16777216.0 - 0.5) * 2.0;
            const double t = kSamplePeriod * static_cast<double>(i);
            bx[i] = 1200.0 + n;
            by[i] = -350.0 - n;
            bz[i] = 2800.0 + 25.0 * std::sin(2 * std::numbers::pi * 3.0 * t) + n;
            b[i] = std::sqrt(bx[i] * bx[i] + by[i] * by[i] + bz[i] * bz[i]);
        }
        p.set(ctl::BArray, b);
        p.set(ctl::BxArray, bx);
        p.set(ctl::ByArray, by);
        p.set(ctl::BzArray, bz);
    }
};

void BM_PlotPass(benchmark::State& state) {
    const auto displayType = static_cast<uint16_t>(state.range(0));
    Application app(displayType);
    // The first block of the size makes the plans, the buffers and the chart histories.
    controller::UIPlot(*app.ctx);
    const size_t before = hm::test::AllocationCount();
    for (auto _ : state) {
        benchmark::DoNotOptimize(controller::UIPlot(*app.ctx));
    }
    const size_t allocated = hm::test::AllocationCount() - before;
    state.counters["allocations"] = static_cast<double>(allocated);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(4 * kSamples));
    if (allocated != 0) state.SkipWithError("a pass after the first block allocated");
}

// 0 raw, 1 sDev, 2 P-P, 3 FFT of B, 6 FFT of Bz.
BENCHMARK(BM_PlotPass)->ArgName("display_type")->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Arg(6);

}  // namespace
