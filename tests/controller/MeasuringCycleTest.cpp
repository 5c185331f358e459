// The order of the states of one measuring cycle, through the idle state and
// the queue as the main loop keeps it, with the simulated probe: what "UI:
// Measure" and "UI: Plot" ask for ("UI: Record", "UI: OverRange", "UI: Alarm")
// runs behind what the idle time-out asked for ("UI: Clear Plot", "UI: Update
// Instr List"), and an error drops the rest of the cycle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controller/StateCases.h"
#include "platform/system/RegularFile.h"
#include "screen/MainPanelControls.h"
#include "support/LiveMain.h"
#include "support/StatePrinting.h"

using namespace hm;
using namespace hm::controller;
using S = UIState;
namespace ctl = screen::ctl;

namespace {

constexpr int32_t kUnplugged = -1;

// One idle time-out: the probe's status code for its block (kUnplugged: the
// probe is pulled out first) and the states that run up to the next idle wait.
struct Cycle {
    int32_t code;
    std::vector<S> run;
};

struct Case {
    const char* name;
    bool record = false;
    bool alarm = false;  // the raw group watches B with limits every block leaves
    bool setupPage = false;
    uint16_t pointCount = 0;
    std::vector<Cycle> cycles;
};

}  // namespace

TEST(MeasuringCycle, StatesRunInTheOrderTheyAreAskedFor) {
    const Case cases[] = {
        {.name = "plain", .cycles = {{0, {S::Measure, S::Plot}}}},
        {.name = "recording", .record = true, .cycles = {{0, {S::Measure, S::Plot, S::Record}}}},
        {.name = "alarm test", .alarm = true, .cycles = {{0, {S::Measure, S::Plot, S::Alarm}}}},
        {.name = "over range: no alarm while the code is 205, the alarm painted again after the last highlighting",
         .alarm = true,
         .cycles = {{205, {S::Measure, S::Plot, S::OverRange}},
                    {0, {S::Measure, S::Plot, S::OverRange, S::Alarm}},
                    {0, {S::Measure, S::Plot, S::Alarm}}}},
        {.name = "everything at once",
         .record = true,
         .alarm = true,
         .setupPage = true,
         .pointCount = 5000,
         .cycles = {{205, {S::Measure, S::Plot, S::ClearPlot, S::UpdateInstrList, S::Record, S::OverRange}},
                    {0, {S::Measure, S::Plot, S::UpdateInstrList, S::Record, S::OverRange, S::Alarm}}}},
        {.name = "an error drops the plot and the recording, not the highlighting",
         .record = true,
         .cycles = {{205, {S::Measure, S::Plot, S::Record, S::OverRange}},
                    {kUnplugged, {S::Measure, S::ZorvixError, S::OverRange, S::Message, S::Close}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::LiveMain f;
        f.start();
        panel::Panel& p = f.panel();
        ASSERT_FALSE(p.get(ctl::Failed));
        const std::filesystem::path file = f.exeFolder.path() / "cycle.txt";
        ASSERT_FALSE(sys::CreateEmptyFile(file, "test").status);
        p.set(ctl::RecordFile, file.string());
        p.set(ctl::Record, c.record);
        config::AlarmConfig alarms = p.get(ctl::AlarmConfig);
        alarms.AlarmRaw = c.alarm ? 1 : 0;
        alarms.MaxRaw = 0.0;
        p.set(ctl::AlarmConfig, alarms);
        p.set(ctl::DisplayTypePlot, uint16_t{0});
        p.set(ctl::TabControl, uint16_t(c.setupPage ? ctl::kSetup : ctl::kNumeric));
        p.set(ctl::ResetPlotsPDA, c.pointCount);
        for (const Cycle& cycle : c.cycles) {
            if (cycle.code == kUnplugged)
                f.bus.unplug(f.bus.instrument().config().serial);
            else if (cycle.code != 0)
                f.bus.instrument().queueError(cycle.code);
            f.drainEvents();  // "UI: Record" moves "Ending block" with an event
            p.set(ctl::Hold, false);
            f.handleNext();
            EXPECT_EQ(f.lastRun, cycle.run) << "code " << cycle.code;
        }
    }
}

TEST(MeasuringCycle, DisplayTypeAndUnitEventsRedrawInOrder) {
    test::LiveMain f;
    f.start();
    f.input(ctl::DisplayTypeNum.label, panel::Value{uint16_t{1}});
    EXPECT_EQ(f.lastRun, (std::vector<S>{S::PlotDisplay, S::ClearPlot, S::Plot}));
    f.input(ctl::UnitsFile.label, panel::Value{uint8_t{1}});
    EXPECT_EQ(f.lastRun, (std::vector<S>{S::ClearPlot, S::Plot}));
}
