// One whole "UI: Measure" pass on the simulated probe: a timer-triggered
// continuous block of 2048 samples per axis in integer answers, from the
// measurement query through the exchange and the decoding to the block arrays
// in the panel. The probe runs on a virtual clock, so its waits cost no time.
//
// This program counts every operator new (tests/support/AllocationWatch) from
// the second block on and reports them per pass as two counters: the
// application's own ("allocations") and the simulated instrument's
// ("instrument_allocations"), which a real VISA library and probe do not make
// in this process. The VISA backend the driver talks through pauses the
// application's count for the length of each call into the simulator; what the
// simulator reads is handed over in a buffer of the backend's own, so growing
// the driver's answer still counts as the application's.
//
// The application's count is reported, not enforced: the block still copies the
// resource name (from the panel, into the trigger steps' records and into every
// VISA call's result) and, as the probe queues a warning with each block here,
// drains the error queue into new texts.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "controller/StateCases.h"
#include "mainroutine/MainContext.h"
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

constexpr uint16_t kSamples = 2048;
constexpr double kSamplePeriod = 0.0005;

// A VISA backend in front of the simulated bus that keeps apart what the
// simulator allocates: every call into it adds its allocations to `inner`.
class InstrumentCountingVisa final : public visa::Visa {
  public:
    explicit InstrumentCountingVisa(visa::Visa& inner) : inner_(inner) {}
    size_t inner = 0;  // allocations made inside the simulator

    using S = visa::ViStatus;
    using V = visa::ViSession;
    S findResources(const std::string& e, std::vector<std::string>& f) override {
        return counted([&] { return inner_.findResources(e, f); });
    }
    S open(const std::string& name, V& s) override {
        return counted([&] { return inner_.open(name, s); });
    }
    S close(V s) override {
        return counted([&] { return inner_.close(s); });
    }
    S write(V s, const std::string& b, uint32_t& n) override {
        return counted([&] { return inner_.write(s, b, n); });
    }
    // The simulator fills a buffer of ours; the driver's buffer grows outside the pause.
    S read(V s, uint32_t c, std::string& o) override {
        const S status = counted([&] {
            readBuffer_.clear();
            return inner_.read(s, c, readBuffer_);
        });
        o.append(readBuffer_);
        return status;
    }
    S readSTB(V s, uint16_t& b) override {
        return counted([&] { return inner_.readSTB(s, b); });
    }
    S clear(V s) override {
        return counted([&] { return inner_.clear(s); });
    }
    S assertTrigger(V s) override {
        return counted([&] { return inner_.assertTrigger(s); });
    }
    S lock(V s) override {
        return counted([&] { return inner_.lock(s); });
    }
    S unlock(V s) override {
        return counted([&] { return inner_.unlock(s); });
    }
    S setTimeout(V s, uint32_t ms) override {
        return counted([&] { return inner_.setTimeout(s, ms); });
    }
    S getTimeout(V s, uint32_t& ms) override {
        return counted([&] { return inner_.getTimeout(s, ms); });
    }
    S sessionFor(const std::string& n, V& s) override {
        return counted([&] { return inner_.sessionFor(n, s); });
    }

  private:
    template <class Call>
    S counted(Call call) {
        const size_t before = hm::test::AllocationCount();
        const S status = call();
        inner += hm::test::AllocationCount() - before;
        return status;
    }

    visa::Visa& inner_;
    std::string readBuffer_;
};

// The main routine's data on one simulated probe, brought through the start-up
// states as the program runs them, with the block configured as above.
struct Application {
    sys::VirtualClock clock{1000};
    sys::HeadlessServices services;
    panel::Runtime runtime{clock, services};
    sim::SimulatedVisa bus{clock};
    InstrumentCountingVisa visa{bus};
    visa::SemaphoreRegistry semaphores{runtime};
    config::SettingsRecord defaults = config::DefaultSettings();
    std::unique_ptr<panel::Panel> mainPanel = screen::MainPanelData(runtime);
    std::unique_ptr<mainroutine::MainContext> ctx;
    bool initialised = false;

    Application() {
        bus.keepTranscript(false);  // as the program's simulated probe: no growing transcript
        screen::MainPanelWindow(*mainPanel);
        ctx = std::make_unique<mainroutine::MainContext>(mainroutine::MainContext{
            *mainPanel, runtime, driver::DriverIo{visa, semaphores, runtime}, defaults, {}, {}});
        config::ZorvixConfig zc;
        zc.TrigSource = static_cast<uint16_t>(config::TrigSource::TIMer);
        zc.TrigContinuous = true;
        zc.TrigCount = kSamples;
        zc.TrigPeriod = kSamplePeriod;
        zc.AvgCount = 1;  // averaging 10 would be too slow for this period: a rate warning every block
        zc.Compression = static_cast<uint16_t>(config::Compression::OneToOne);  // integer answers
        mainPanel->set(ctl::ZorvixConfig, zc);
        using namespace controller;
        using mainroutine::UIState;
        UIInitVariables(*ctx);
        initialised = UIOpen(*ctx) == StateQueue{UIState::Initializing};
        UIInitializing(*ctx);
        initialised = initialised && UIInitStart(*ctx) == StateQueue{UIState::Init};
        initialised = initialised && UIInit(*ctx).back() != UIState::FailedToInitialize;
        UIThermometerDisplay(*ctx);
        // The value changes the start-up signalled are handled as the idle state
        // handles them before the first block: a wait would take them for a press.
        while (mainPanel->pendingEvents() > 0) SMIdle(*ctx, 0);
    }
};

void BM_MeasurePass(benchmark::State& state) {
    Application app;
    if (!app.initialised) {
        state.SkipWithError("the simulated probe did not start");
        return;
    }
    // The first block sizes the arrays and reads the probe's rotation matrix.
    controller::UIMeasure(*app.ctx);
    if (app.ctx->panel.get(ctl::BxArray).size() != kSamples) {
        state.SkipWithError("the first block did not bring 2048 samples");
        return;
    }
    const size_t before = hm::test::AllocationCount();
    const size_t instrumentBefore = app.visa.inner;
    for (auto _ : state) {
        benchmark::DoNotOptimize(controller::UIMeasure(*app.ctx));
    }
    const size_t instrument = app.visa.inner - instrumentBefore;
    const size_t application = hm::test::AllocationCount() - before - instrument;
    const auto passes = static_cast<double>(state.iterations());
    state.counters["allocations"] = static_cast<double>(application) / passes;
    state.counters["instrument_allocations"] = static_cast<double>(instrument) / passes;
    state.SetItemsProcessed(state.iterations() * int64_t{3} * kSamples);
    if (app.ctx->panel.get(ctl::ErrorOut).status) state.SkipWithError("a block ended with an error");
}

BENCHMARK(BM_MeasurePass);

}  // namespace
