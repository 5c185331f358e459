// The display and instrument controls of the "Numeric", "Plot" and "Setup"
// pages through the idle state, with the simulated probe: display type, 3D
// reference axis, plot check boxes, "Target Frequency", "Range" and "Offset".
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "controller/StateCases.h"
#include "driver/MEASure_FETCh_READ.h"
#include "measure/RunningMaxima.h"
#include "measure/TargetFrequency.h"
#include "measure/ZeroOffset.h"
#include "records/SettingsFile.h"
#include "records/SettingsPath.h"
#include "screen/MainPanelControls.h"
#include "support/LiveMain.h"
#include "support/StoredMaxima.h"

using namespace hm;
using namespace hm::controller;
using S = UIState;
namespace ctl = screen::ctl;

namespace {

constexpr uint8_t kUT = 2, kMT = 1;  // microtesla (divisor 1) and millitesla on the simulated probe
// 256 samples at 0.04 s span 10.24 s, which gives a spectrum bin of 1/10.24 ≈ 0.098 Hz and a top
// frequency of 12.5 Hz for the target-search test.
constexpr uint16_t kBlockSamples = 256;
constexpr double kPeriod = 0.04;

// Starts with a stored configuration of 256 samples per block.
void StartWithLongBlocks(test::LiveMain& f) {
    // Copies the fixture's defaults so that only the block size, period and unit differ. The file
    // is written to the local settings path before start(), so the startup reads it.
    config::SettingsRecord stored = f.defaults;
    stored.zorvixConfig.TrigCount = kBlockSamples;
    stored.zorvixConfig.TrigPeriod = kPeriod;
    stored.zorvixConfig.Units = kUT;
    // A set status means the write failed, so the test stops instead of running on the defaults.
    ASSERT_FALSE(records::WriteSettingsFile(records::LocalSettingsPath(f.exeFolder.path()), stored).status);
    f.start();
    ASSERT_FALSE(f.panel().get(ctl::Failed));
}

// One block fetched from the probe and kept in the window as the measuring
// cycle keeps it, with Hold on: the block the target search looks at.
void HoldOneBlock(test::LiveMain& f) {
    panel::Panel& p = f.panel();
    // A FETCh of one whole block with all five channels selected, so X, Y, Z, temperature and
    // timestamp come back in one answer.
    driver::MeasureRequest request;
    request.function = driver::MeasureFunction::FETCh;
    request.size = kBlockSamples;
    request.timeoutMs = 30000;
    request.select = {.X = true, .Y = true, .Z = true, .Temperature = true, .Timestamp = true};
    // The resource name on the panel addresses the session that start() opened.
    const driver::MeasureResult m = driver::MEASure_FETCh_READ(f.ctx->io, request, {}, p.get(ctl::VisaResource));
    ASSERT_FALSE(m.errorOut.status) << m.errorOut.code;
    ASSERT_EQ(m.output.Z.size(), kBlockSamples);
    std::vector<double> b;
    // B is the magnitude of each sample, sqrt(x²+y²+z²); for example, (3, 0, 4) gives 5.
    for (size_t i = 0; i < m.output.X.size(); ++i)
        b.push_back(
            std::sqrt(m.output.X[i] * m.output.X[i] + m.output.Y[i] * m.output.Y[i] + m.output.Z[i] * m.output.Z[i]));
    p.set(ctl::BxArray, m.output.X);
    p.set(ctl::ByArray, m.output.Y);
    p.set(ctl::BzArray, m.output.Z);
    p.set(ctl::BArray, b);
    // The block's timestamp is relative, so it is made absolute by adding it to the time origin
    // T0.
    p.set(ctl::Timestamp, sys::AddSeconds(p.get(ctl::T0), m.output.Timestamp));
    p.set(ctl::SamplePeriod, kPeriod);
    p.set(ctl::Hold, true);
}

}  // namespace

TEST(DisplayTypeEvent, BothRingsFollowAndThePlotDisplayIsAskedFor) {
    // Each ring gets a fresh fixture, so a value left by the first ring cannot hide a failure of
    // the second. Whichever ring the user moves, both rings and the UIFConfig element must show 5.
    for (auto ring : {ctl::DisplayTypeNum, ctl::DisplayTypePlot}) {
        test::LiveMain f;
        f.start();
        panel::Panel& p = f.panel();
        EXPECT_EQ(f.input(ring.label, panel::Value{uint16_t{5}}), StateQueue{S::PlotDisplay}) << ring.label;
        EXPECT_EQ(p.get(ctl::DisplayTypeNum), 5);
        EXPECT_EQ(p.get(ctl::DisplayTypePlot), 5);
        EXPECT_EQ(p.get(ctl::UIFConfig).DisplayType, 5);
        // The first entry of lastRun shows that input() ran the queued state as well as returning
        // it.
        EXPECT_EQ(f.lastRun.front(), S::PlotDisplay);
    }
}

TEST(RefAxisEvent, OnlyItsElementOfTheDisplaySettingsChanges) {
    test::LiveMain f;
    f.start();
    panel::Panel& p = f.panel();
    // Only RefAxis3D is changed in the expected record, so comparing the whole record catches any
    // other element the handler alters.
    config::UIFConfig expected = p.get(ctl::UIFConfig);
    expected.RefAxis3D = 0;
    EXPECT_EQ(f.input(ctl::RefAxis3D.label, panel::Value{uint16_t{0}}), StateQueue{});
    EXPECT_EQ(p.get(ctl::UIFConfig), expected);
}

// With Hold on, the direction view is drawn against the newly chosen axis at
// once, from the block on hand, as "UI: Plot" draws it.
TEST(RefAxisEvent, TheDirectionIsDrawnAgainstTheNewAxisAtOnce) {
    test::LiveMain f;
    f.start();
    panel::Panel& p = f.panel();
    // The second sample has components (40, 0, -30) and a magnitude of 50, so there is a direction
    // to draw.
    p.set(ctl::BArray, std::vector<double>{1, 50});
    p.set(ctl::BxArray, std::vector<double>{1, 40});
    p.set(ctl::ByArray, std::vector<double>{1, 0});
    p.set(ctl::BzArray, std::vector<double>{1, -30});
    p.set(ctl::Hold, true);
    // A first draw, so that a picture exists before the first axis change.
    controller::UIPlot(*f.ctx);
    for (uint16_t axis : {0, 1, 2}) {
        EXPECT_EQ(f.input(ctl::RefAxis3D.label, panel::Value{axis}), StateQueue{}) << axis;
        // The picture is saved right after the input and then drawn again by "UI: Plot". Equality
        // shows that the input had already drawn against the new axis.
        const panel::PictureModel shown = *p.control(ctl::Direction3D).picture;
        controller::UIPlot(*f.ctx);
        EXPECT_EQ(*p.control(ctl::Direction3D).picture, shown) << axis;
    }
}

TEST(PlotBoxEvent, EachBoxKeepsItsElementAndShowsOrHidesItsChannelOnBothCharts) {
    test::LiveMain f;
    f.start();
    panel::Panel& p = f.panel();
    // plot is both the UIFConfig element the box sets and the chart trace it drives.
    struct Case {
        panel::ControlId<bool> box;
        size_t plot;
    } cases[] = {{ctl::BPlot, 0}, {ctl::BxPlot, 1}, {ctl::ByPlot, 2}, {ctl::BzPlot, 3}};
    // The boxes are unticked one after another without a reset, so after box n the traces 0 to n
    // are hidden and the later ones are still shown. After By (2), for example, the visibility is
    // false, false, false, true.
    for (const auto& c : cases) {
        const config::UIFConfig before = p.get(ctl::UIFConfig);
        EXPECT_EQ(f.input(c.box.label, panel::Value{false}), StateQueue{});
        config::UIFConfig expected = before;
        (c.plot == 0   ? expected.BPlotEnable
         : c.plot == 1 ? expected.BxPlotEnable
         : c.plot == 2 ? expected.ByPlotEnable
                       : expected.BzPlotEnable) = false;
        EXPECT_EQ(p.get(ctl::UIFConfig), expected) << c.box.label;
        for (auto chart : {ctl::SamplePlot, ctl::TimePlot}) {
            const std::vector<bool>& shown = p.control(chart).chart->plotVisible;
            for (size_t i = 0; i < 4; ++i)
                EXPECT_EQ(shown[i], i > c.plot) << c.box.label << " on " << chart << " plot " << i;
        }
    }
    // Ticking By again shows its trace 2 while Bz's trace 3 stays hidden, so one box affects only
    // its own channel.
    f.input(ctl::ByPlot.label, panel::Value{true});
    EXPECT_TRUE(p.get(ctl::UIFConfig).ByPlotEnable);
    EXPECT_TRUE(p.control(ctl::TimePlot).chart->plotVisible[2]);
    EXPECT_FALSE(p.control(ctl::TimePlot).chart->plotVisible[3]);
}

TEST(PlotBoxEvent, StoredChoicesHideTheirChannelsFromTheStart) {
    test::LiveMain f;
    // Bx and Bz are off in the stored file before start, so the sample plot starts with the
    // visibility true, false, true, false for B, Bx, By and Bz.
    config::SettingsRecord stored = f.defaults;
    stored.uifConfig.BxPlotEnable = false;
    stored.uifConfig.BzPlotEnable = false;
    ASSERT_FALSE(records::WriteSettingsFile(records::LocalSettingsPath(f.exeFolder.path()), stored).status);
    f.start();
    panel::Panel& p = f.panel();
    EXPECT_FALSE(p.get(ctl::BxPlot));
    EXPECT_EQ(p.control(ctl::SamplePlot).chart->plotVisible, (std::vector<bool>{true, false, true, false}));
    EXPECT_FALSE(p.control(ctl::TimePlot).chart->plotVisible[1]);
    // Index 4 is a trace that no check box controls.
    EXPECT_TRUE(p.control(ctl::TimePlot).chart->plotVisible[4]) << "the plots without a box stay";
}

TEST(TargetFrequency, SearchSettingsForTheWholeSpectrumOrANeighbourhood) {
    struct Case {
        double target, approximate, width;
    } cases[] = {{0.0, -1.0, 5.0}, {-0.0, -1.0, 5.0}, {50.0, 50.0, 1.0}, {3.0, 3.0, 1.0}, {1e-300, 1e-300, 1.0}};
    for (const auto& c : cases) {
        const analysis::ToneSearch s = measure::TargetSearchSettings(c.target);
        EXPECT_EQ(s.approximateFrequency, c.approximate) << c.target;
        EXPECT_EQ(s.searchWidth, c.width) << c.target;
    }
}

TEST(TargetFrequency, SearchesTheHeldBlockOfTheChannelTheDisplayTypeShows) {
    test::LiveMain f;
    StartWithLongBlocks(f);
    HoldOneBlock(f);
    panel::Panel& p = f.panel();
    const double df = 1.0 / (kBlockSamples * kPeriod);  // 0.098 Hz
    const double nyquist = 0.5 / kPeriod;               // 12.5 Hz

    f.input(ctl::DisplayTypeNum.label, panel::Value{uint16_t{6}});  // FFT Z: the channel of the 3 Hz tone
    // The transcript is cleared here, so the check after the loop sees only what the searches
    // send.
    f.bus.clearTranscript();
    struct Case {
        double target;
        bool toneFound;
    } cases[] = {{3.0, true}, {0.0, true}, {50.0, false}, {3.0, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(f.input(ctl::TargetFrequency.label, panel::Value{c.target}), StateQueue{}) << c.target;
        if (c.toneFound) {
            // The tolerance is 0.05 × 0.098 × 2 ≈ 0.0098 Hz, and the amplitude of 25 is in
            // microtesla.
            EXPECT_NEAR(p.get(ctl::PeakFrequency), 3.0, 0.05 * df * 2) << c.target;
            EXPECT_NEAR(p.get(ctl::PeakAmplitude), 25.0, 1.5) << c.target;
        } else {
            // Beyond half the sampling rate: the three top bins, and only noise there.
            EXPECT_GE(p.get(ctl::PeakFrequency), nyquist - 3 * df) << c.target;
            EXPECT_LT(p.get(ctl::PeakAmplitude), 3.0) << c.target;
        }
    }
    EXPECT_TRUE(f.sent().empty()) << "the search measures nothing";

    // The numbers follow the unit: millitesla.
    f.input(ctl::UnitsNum.label, panel::Value{kMT});
    f.input(ctl::TargetFrequency.label, panel::Value{3.0});
    // 25 µT reads as 0.025 mT, and the tolerance is scaled by the same factor of 1000.
    EXPECT_NEAR(p.get(ctl::PeakAmplitude), 0.025, 0.0015);

    // "FFT X": the channel without the tone.
    f.input(ctl::DisplayTypePlot.label, panel::Value{uint16_t{4}});
    f.input(ctl::TargetFrequency.label, panel::Value{0.0});
    // 0.003 mT is 3 µT, the same noise bound as above in the new unit.
    EXPECT_LT(p.get(ctl::PeakAmplitude), 0.003);
    EXPECT_FALSE(p.get(ctl::ErrorOut).status);
}

// A held block too short for the search (single-shot mode before the first
// release of Hold, a block size of 1 or 2) is no instrument failure: the box
// says why, the tone shown stays, and neither the probe nor the states waiting
// are touched. Each new target shows the box again.
TEST(TargetFrequency, ABlockTooShortForTheSearchShowsWhyAndTouchesNothingElse) {
    // Sizes 0, 1 and 2 all fall below the three samples the search needs.
    for (size_t samples : {0u, 1u, 2u}) {
        const std::string what = std::to_string(samples) + " samples";
        test::LiveMain f;
        f.start();
        panel::Panel& p = f.panel();
        const std::vector<double> block(samples, 2800.0);
        for (auto array : {ctl::BArray, ctl::BxArray, ctl::ByArray, ctl::BzArray}) p.set(array, block);
        p.set(ctl::SamplePeriod, kPeriod);
        p.set(ctl::Hold, true);
        f.input(ctl::DisplayTypeNum.label, panel::Value{uint16_t{6}});
        // The error and the peak values are set by hand, so the checks below show that the handler
        // leaves them as they were.
        p.set(ctl::ErrorOut, sys::ErrorRecord{});  // the spectrum of the block shown could not find its tone either
        p.set(ctl::PeakFrequency, 3.0);
        p.set(ctl::PeakAmplitude, 25.0);
        const std::string session = p.get(ctl::VisaResource);
        f.bus.clearTranscript();
        for (int entry = 0; entry < 2; ++entry) {
            // Set before each entry: the waiting state runs first, then the Message state the
            // handler queues.
            f.pending = {S::ThermometerDisplay};  // a state waiting behind the idle wait
            EXPECT_EQ(f.input(ctl::TargetFrequency.label, panel::Value{3.0 + entry}), StateQueue{S::Message}) << what;
            EXPECT_EQ(f.lastRun, (std::vector<S>{S::ThermometerDisplay, S::Message})) << what;
            EXPECT_EQ(p.get(ctl::Message), "Target F not searched:\nfewer than three samples") << what;
            EXPECT_TRUE(p.control(ctl::Message.label).visible) << what << ", entry " << entry;
            EXPECT_EQ(p.get(ctl::PeakFrequency), 3.0) << what;
            EXPECT_EQ(p.get(ctl::PeakAmplitude), 25.0) << what;
            // Closing the box lets the second entry show that each new target displays it again.
            f.input(ctl::Close.label, panel::Value{true});  // the user closes the box
        }
        EXPECT_TRUE(f.sent().empty()) << what << ": the probe is left alone";
        EXPECT_EQ(p.get(ctl::VisaResource), session) << what;
        EXPECT_FALSE(p.get(ctl::Failed)) << what;
        EXPECT_FALSE(p.get(ctl::ErrorOut).status) << what;
    }
}

TEST(RangeEvent, TheRangeReachesTheProbeAndTheScaleFollows) {
    test::LiveMain f;
    f.start();
    panel::Panel& p = f.panel();
    ASSERT_EQ(p.control(ctl::Range.label).items, (std::vector<std::string>{"Auto", "0.1 T", "0.3 T", "1 T", "3 T"}));
    f.bus.clearTranscript();
    const sys::TimeStamp unset{};
    // T0 is cleared, so the inequality below shows that the range change set a new time origin.
    p.set(ctl::T0, unset);
    // Index 2 of the items is "0.3 T"; the handler also queues "UI: Thermometer Display".
    EXPECT_EQ(f.input(ctl::Range.label, panel::Value{uint16_t{2}}), StateQueue{S::ThermometerDisplay});
    EXPECT_EQ(f.sentCount(":SENS:AUTO OFF;:SENS 0.3 T"), 1u);
    EXPECT_EQ(p.get(ctl::ZorvixConfig).Range, 2);
    EXPECT_NE(p.get(ctl::T0), unset);
    // 300000 is 0.3 T expressed in microtesla.
    EXPECT_EQ(p.get(ctl::ScaleMax), 300000.0);
    // The over-range setup shows for a fixed range, and Auto (0) hides it again below.
    EXPECT_TRUE(p.control(ctl::OverRangeSetup.label).visible);

    f.bus.clearTranscript();
    f.input(ctl::Range.label, panel::Value{uint16_t{0}});
    EXPECT_EQ(f.sentCount(":SENS:AUTO ON"), 1u);
    EXPECT_FALSE(p.control(ctl::OverRangeSetup.label).visible);
}

TEST(RangeEvent, WithTheProbeGoneTheRecordKeepsTheNewRange) {
    test::LiveMain f;
    f.start();
    panel::Panel& p = f.panel();
    f.bus.unplug("0A5C0123");
    // The write to the unplugged probe fails, so the queue is flushed and goes to the error state,
    // yet the record still holds range 3.
    EXPECT_EQ(f.input(ctl::Range.label, panel::Value{uint16_t{3}}), (StateQueue{S::FlushSM, S::ZorvixError}));
    EXPECT_TRUE(p.get(ctl::ErrorOut).status);
    EXPECT_EQ(p.get(ctl::ZorvixConfig).Range, 3);
}

TEST(OffsetEvent, ZeroesWithTheMessageShownThenInitialisesAgain) {
    test::LiveMain f;
    f.start();
    panel::Panel& p = f.panel();
    struct Seen {
        bool messageShown = false, closeShown = true;
        std::string text;
        uint8_t offsetDisabled = 0;
        int calls = 0;
    } seen;
    // The hook captures the panel at the moment ":CAL:INIT" is written, the only time the zero's
    // message state can be seen. rfind at position 0 is a prefix test.
    f.visa.onWrite = [&](const std::string& bytes) {
        if (bytes.rfind(":CAL:INIT", 0) != 0) return;
        ++seen.calls;
        seen.messageShown = p.control(ctl::Message.label).visible;
        seen.closeShown = p.control(ctl::Close.label).visible;
        seen.text = p.get(ctl::Message);
        seen.offsetDisabled = p.control(ctl::Offset.label).disabled;
    };
    // Maxima kept before the zero, by each of the three routines.
    measure::RunningMaximaStores& maxima = measure::RunningMaximaOf(*f.ctx);
    // Filled before the input, so the loop after it shows that the zero resets each stored
    // maximum.
    test::FillMaxima(maxima);
    f.bus.clearTranscript();
    EXPECT_EQ(f.input(ctl::Offset.label, panel::Value{true}), (StateQueue{S::FlushSM, S::Init}));

    for (double kept : test::StoredMaxima(maxima))
        EXPECT_EQ(kept, 0.0) << "every running maximum starts again after the zero";
    EXPECT_EQ(seen.calls, 1);
    EXPECT_TRUE(seen.messageShown);
    EXPECT_FALSE(seen.closeShown);
    EXPECT_EQ(seen.text, measure::kZeroOffsetText);
    EXPECT_EQ(seen.offsetDisabled, panel::kDisabled);

    const std::vector<test::LiveMain::Sent> sent = f.sent();
    ASSERT_FALSE(sent.empty());
    // The zero is the first command, sent together with a status query and allowed 30 s.
    EXPECT_EQ(sent.front().text, ":CAL:INIT;*STB?");
    EXPECT_EQ(sent.front().timeoutMs, 30000u);
    EXPECT_TRUE(f.bus.instrument().offsetNulled());

    // Afterwards the message is hidden and the button is released and enabled again.
    EXPECT_FALSE(p.control(ctl::Message.label).visible);
    EXPECT_FALSE(p.get(ctl::Offset));
    EXPECT_EQ(p.control(ctl::Offset.label).disabled, panel::kEnabled);
    EXPECT_EQ(f.lastRun.front(), S::Init) << "the configuration again, with a new time origin";
    // The re-initialisation that follows sends ":CAL:STAT ON" at least once.
    EXPECT_GT(f.sentCount(":CAL:STAT ON"), 0u);
}

TEST(OffsetEvent, AReleaseSendsNothingButStillInitialises) {
    test::LiveMain f;
    f.start();
    f.bus.clearTranscript();
    // A release sends no ":CAL:INIT" and shows no message, but the queue is the same as for a
    // press.
    EXPECT_EQ(f.input(ctl::Offset.label, panel::Value{false}), (StateQueue{S::FlushSM, S::Init}));
    EXPECT_EQ(f.sentCount(":CAL:INIT"), 0u);
    EXPECT_FALSE(f.panel().control(ctl::Message.label).visible);
}

TEST(OffsetEvent, WithTheProbeGoneTheErrorIsShownAndTheButtonComesBack) {
    test::LiveMain f;
    f.start();
    panel::Panel& p = f.panel();
    f.bus.unplug("0A5C0123");
    // With the probe gone, the error state runs first, the button is released, and the message
    // carries the I/O error text.
    EXPECT_EQ(f.input(ctl::Offset.label, panel::Value{true}), (StateQueue{S::FlushSM, S::ZorvixError}));
    EXPECT_EQ(f.lastRun.front(), S::ZorvixError);
    EXPECT_FALSE(p.get(ctl::Offset));
    EXPECT_NE(p.get(ctl::Message).find("Zorvix I/O error"), std::string::npos);
}
