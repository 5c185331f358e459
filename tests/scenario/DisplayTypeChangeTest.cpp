// A change of display type, from the "Numeric" page's ring and from the "Plot"
// page's, shows the block on hand under the new type at once: with Hold on, the
// held block; while measuring, the last block, before the next one comes in;
// in review, the block replayed.
// Every number shown is held against a computation of its own here, from the
// block arrays the window holds: the last samples, the sample standard
// deviation, the peak-to-peak value and the Hann-windowed spectrum with its
// strongest line.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <filesystem>
#include <functional>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sim/SimulatedVisa.h"
#include "records/Record.h"
#include "records/SettingsFile.h"
#include "records/SettingsPath.h"
#include "screen/MainPanelControls.h"
#include "support/ScenarioRun.h"
#include "support/TestFolders.h"

using namespace hm;
using namespace hm::controller;
using S = UIState;
namespace ctl = screen::ctl;

namespace {

using Doubles = std::vector<double>;

constexpr uint8_t kMillitesla = 1;  // "MT" in the simulated probe's list of units
constexpr double kDivisor = 1000.0;
constexpr uint16_t kSamples = 100;
constexpr double kPeriod = 0.04;  // 25 Hz: bins 0.25 Hz apart, Nyquist 12.5 Hz

// The probe's tone: on which axis, how fast and how strong (microtesla).
struct ProbeTone {
    int axis;
    double hz, amplitude;
};

// The four channels in plot order: B, Bx, By, Bz; microtesla.
struct Block {
    std::array<Doubles, 4> channels;
    bool operator==(const Block&) const = default;
};

Block BlockOnHand(const panel::Panel& p) {
    return {{p.get(ctl::BArray), p.get(ctl::BxArray), p.get(ctl::ByArray), p.get(ctl::BzArray)}};
}

double Mean(const Doubles& a) {
    double sum = 0.0;
    for (double v : a) sum += v;
    return sum / static_cast<double>(a.size());
}

double SampleStdDev(const Doubles& a) {
    const double mean = Mean(a);
    double squares = 0.0;
    for (double v : a) squares += (v - mean) * (v - mean);
    return std::sqrt(squares / static_cast<double>(a.size() - 1));
}

double PeakToPeak(const Doubles& a) {
    return *std::max_element(a.begin(), a.end()) - *std::min_element(a.begin(), a.end());
}

// Peak amplitude per bin k (0 .. n/2) of the periodic-Hann-windowed samples:
// 2 |X_k| / sum of the window, a direct transform. With `withoutMean` the mean
// goes first, so that no bin near DC carries the offset.
Doubles HannAmplitudes(const Doubles& a, bool withoutMean) {
    const size_t n = a.size();
    const double mean = withoutMean ? Mean(a) : 0.0;
    Doubles w(n);
    double windowSum = 0.0;
    for (size_t j = 0; j < n; ++j) {
        w[j] = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(j) / static_cast<double>(n));
        windowSum += w[j];
    }
    Doubles out(n / 2 + 1);
    for (size_t k = 0; k < out.size(); ++k) {
        std::complex<double> x = 0.0;
        for (size_t j = 0; j < n; ++j)
            x += w[j] * (a[j] - mean) *
                 std::polar(1.0, -2.0 * std::numbers::pi * static_cast<double>(k * j % n) / static_cast<double>(n));
        out[k] = 2.0 * std::abs(x) / windowSum;
    }
    return out;
}

Doubles Divided(const Doubles& a) {
    Doubles out = a;
    for (double& v : out) v /= kDivisor;
    return out;
}

void ExpectNumber(double shown, double expected, const std::string& what, std::string_view label = {}) {
    EXPECT_NEAR(shown, expected, 1e-9 * std::max(1.0, std::fabs(expected))) << what << " " << label;
}

void ExpectRow(const Doubles& shown, const Doubles& expected, const std::string& what) {
    ASSERT_EQ(shown.size(), expected.size()) << what;
    for (size_t i = 0; i < shown.size(); ++i)
        ExpectNumber(shown[i], expected[i], what + " [" + std::to_string(i) + "]");
}

const panel::ControlId<double> kBIndicators[] = {ctl::BNum, ctl::BPlotValue, ctl::BFile, ctl::BSetup};
const panel::ControlId<double> kAxisIndicators[] = {ctl::Bx, ctl::By, ctl::Bz};  // channels 1, 2, 3

// Raw: the last sample of each channel, and every sample on "Sample plot".
void ExpectRaw(const panel::Panel& p, const Block& block, const std::string& what) {
    for (auto id : kBIndicators) ExpectNumber(p.get(id), block.channels[0].back() / kDivisor, what, id.label);
    for (size_t c = 1; c < 4; ++c)
        ExpectNumber(p.get(kAxisIndicators[c - 1]), block.channels[c].back() / kDivisor, what,
                     kAxisIndicators[c - 1].label);
    const panel::WaveformChartModel& chart = *p.control(ctl::SamplePlot).chart;
    ASSERT_EQ(p.get(ctl::DecimatingFactor), 1) << what;
    for (int c = 0; c < 4; ++c)
        ExpectRow(chart.chronological(c), Divided(block.channels[static_cast<size_t>(c)]),
                  what + " Sample plot " + std::to_string(c));
}

// "sDev" and "P-P": the statistic of each channel, and one point of it on "Time Plot".
void ExpectStatistic(const panel::Panel& p, const Block& block, double (*statistic)(const Doubles&),
                     const std::string& what) {
    for (auto id : kBIndicators) ExpectNumber(p.get(id), statistic(block.channels[0]) / kDivisor, what, id.label);
    for (size_t c = 1; c < 4; ++c)
        ExpectNumber(p.get(kAxisIndicators[c - 1]), statistic(block.channels[c]) / kDivisor, what,
                     kAxisIndicators[c - 1].label);
    const panel::WaveformChartModel& chart = *p.control(ctl::TimePlot).chart;
    ASSERT_EQ(chart.appended(), 1u) << what << ": one point for the one block";
    for (int c = 0; c < 4; ++c)
        ExpectRow(chart.chronological(c), {statistic(block.channels[static_cast<size_t>(c)]) / kDivisor},
                  what + " Time plot " + std::to_string(c));
}

// The frequency of the tone on each channel, in plot order (B, Bx, By, Bz); 0
// where the channel holds noise alone.
using Tones = std::array<double, 4>;

// The spectrum types: the largest B sample in the "B" indicators, the channel's
// spectrum on "X-Y Plot", and its strongest line in "Peak Frequency" and "Peak
// Amplitude". Where a tone lies on the channel, the line is the tone, exactly
// on a bin; on a channel of noise alone, the peak shown is one of the strong
// lines of its spectrum.
void ExpectSpectrum(const panel::Panel& p, const Block& block, uint16_t type, const Tones& tones,
                    const std::string& what) {
    const Doubles& b = block.channels[0];
    for (auto id : kBIndicators)
        ExpectNumber(p.get(id), *std::max_element(b.begin(), b.end()) / kDivisor, what, id.label);
    const size_t channel = type == 3 ? 0 : type - 3u;
    const Doubles y = Divided(block.channels[channel]);
    const double df = 1.0 / (static_cast<double>(y.size()) * p.get(ctl::SamplePeriod));
    ASSERT_NEAR(df, 1.0 / (kSamples * kPeriod), 1e-6) << what;

    const panel::XYGraphModel& xy = *p.control(ctl::XYPlot).xy;
    const Doubles spectrum = HannAmplitudes(y, false);
    ASSERT_EQ(xy.y.size(), spectrum.size()) << what;
    for (size_t k = 2; k + 1 < spectrum.size(); ++k) {  // bins 0 and 1 hold the offset
        EXPECT_NEAR(xy.y[k], spectrum[k], 1e-9) << what << " X-Y Plot bin " << k;
        EXPECT_NEAR(xy.x[k], static_cast<double>(k) * df, 1e-9) << what << " X-Y Plot bin " << k;
    }

    const Doubles lines = HannAmplitudes(y, true);
    const auto strongest = std::max_element(lines.begin() + 1, lines.end());
    const double peakHz = static_cast<double>(strongest - lines.begin()) * df;
    const double frequency = p.get(ctl::PeakFrequency), amplitude = p.get(ctl::PeakAmplitude);
    if (tones[channel] > 0.0) {
        EXPECT_NEAR(peakHz, tones[channel], 1e-6) << what << ": the test's own search finds the tone";
        EXPECT_NEAR(frequency, peakHz, 0.2 * df) << what << " Peak Frequency";
        EXPECT_NEAR(amplitude, *strongest, 0.02 * *strongest + 0.1 / kDivisor) << what << " Peak Amplitude";
    } else {
        const size_t bin = static_cast<size_t>(std::lround(frequency / df));
        ASSERT_LT(bin, lines.size()) << what << " Peak Frequency " << frequency;
        EXPECT_GE(lines[bin], 0.4 * *strongest)
            << what << " Peak Frequency " << frequency << " is no line of this channel";
        EXPECT_GE(amplitude, 0.5 * *strongest) << what << " Peak Amplitude";
        EXPECT_LE(amplitude, 1.5 * *strongest) << what << " Peak Amplitude";
    }
}

void ExpectShowsBlock(const panel::Panel& p, uint16_t type, const Block& block, const Tones& tones,
                      const std::string& what) {
    ASSERT_EQ(p.get(ctl::DisplayTypePlot), type) << what;
    ASSERT_EQ(p.get(ctl::DisplayTypeNum), type) << what;
    ASSERT_EQ(p.get(ctl::Divisor), kDivisor) << what;
    switch (type) {
        case 0: ExpectRaw(p, block, what); break;
        case 1: ExpectStatistic(p, block, SampleStdDev, what); break;
        case 2: ExpectStatistic(p, block, PeakToPeak, what); break;
        default: ExpectSpectrum(p, block, type, tones, what); break;
    }
}

struct Visit {
    panel::ControlId<uint16_t> ring;
    uint16_t type;
};

// Every display type from each ring, in an order in which each type's numbers
// differ from the type's before.
std::vector<Visit> EveryTypeFromBothRings() {
    std::vector<Visit> visits;
    for (auto ring : {ctl::DisplayTypeNum, ctl::DisplayTypePlot})
        for (uint16_t type : {6, 1, 4, 2, 3, 5, 0}) visits.push_back({ring, type});
    return visits;
}

// How the block on hand came: measured, then held with Hold; measured, with
// the next block under way; replayed from a recording file, which holds then.
enum class OnHand { Held, Measuring, Replayed };

std::string NameOf(OnHand how) {
    switch (how) {
        case OnHand::Held: return "held";
        case OnHand::Measuring: return "measuring";
        case OnHand::Replayed: return "replayed";
    }
    return {};
}

// A recording file of one block of 100 samples 0.04 s apart in millitesla, a
// tone on each axis: 40 uT at 2 Hz on X, 15 uT at 5 Hz on Y, 25 uT at 3 Hz on Z
// (the strongest on B).
constexpr Tones kRecordedTones = {3.0, 2.0, 5.0, 3.0};

void WriteRecordedBlock(const std::filesystem::path& file) {
    std::array<Doubles, 4> mt;
    std::vector<sys::TimeStamp> times;
    for (size_t i = 0; i < kSamples; ++i) {
        const double t = kPeriod * static_cast<double>(i);
        const double x = 1200.0 + 40.0 * std::sin(2 * std::numbers::pi * 2.0 * t);
        const double y = -350.0 + 15.0 * std::sin(2 * std::numbers::pi * 5.0 * t);
        const double z = 2800.0 + 25.0 * std::sin(2 * std::numbers::pi * 3.0 * t);
        const double values[] = {std::sqrt(x * x + y * y + z * z), x, y, z};
        for (size_t c = 0; c < 4; ++c) mt[c].push_back(values[c] / kDivisor);
        times.push_back(sys::AddSeconds(sys::FromUnix(1'700'000'000), t));
    }
    test::WriteBytes(file, "");
    ASSERT_FALSE(records::Record(file, 25, times, 0, mt[0], mt[1], mt[2], mt[3], "MT", "0A5C0123", "").error.status);
}

// The application on a probe with `tone` (little noise, millitesla shown, blocks
// of 100 samples). A block comes on hand `how`, then every display type is
// chosen in turn, each at an idle wait; at the idle wait after its states have
// run the window is held against the block on hand. Measuring, each choice
// waits for a block of its own first.
void VisitEveryType(const ProbeTone& tone, OnHand how) {
    test::ScenarioRun r;
    sim::InstrumentConfig probe;
    probe.field.toneAxis = tone.axis;
    probe.field.toneFrequencyHz = tone.hz;
    probe.field.toneAmplitude = tone.amplitude;
    probe.field.noiseRms = 0.2;
    sim::SimulatedVisa bus(r.clock, {probe});
    config::SettingsRecord settings = config::DefaultSettings();
    settings.zorvixConfig.Units = kMillitesla;
    settings.zorvixConfig.TrigCount = kSamples;
    settings.zorvixConfig.TrigPeriod = kPeriod;
    Tones tones{tone.hz, 0.0, 0.0, 0.0};
    tones[static_cast<size_t>(tone.axis) + 1] = tone.hz;
    test::TempFolder folder;
    if (how == OnHand::Replayed) {
        WriteRecordedBlock(folder / "recorded.txt");
        settings.uifConfig.RecordFilePath = (folder / "recorded.txt").string();
        settings.uifConfig.PlaybackDelay = 4;  // "Hold" after each block
        tones = kRecordedTones;
    }
    ASSERT_FALSE(records::WriteSettingsFile(records::LocalSettingsPath(r.exeFolder.path()), settings).status);

    const std::vector<Visit> visits = EveryTypeFromBothRings();
    size_t next = 0, plots = 0, plotsAtLastLook = 0, blocksSinceChoice = 0;
    bool pressed = false, looking = false;
    Block held;
    r.closeWhen = [&](S s, const StateQueue&) {
        plots += s == S::Plot;
        blocksSinceChoice += s == S::Measure || s == S::Replay;
        if (s != S::Idle || plots < 2) return false;
        panel::Panel& p = *r.panel;
        // Value changes that states raised (the replay's "Starting block") are
        // handled first: this idle wait takes the oldest.
        if (p.pendingEvents() > 0) return false;
        if (how != OnHand::Measuring && !pressed) {
            p.userInput(how == OnHand::Held ? ctl::HoldNum.label : ctl::Review.label, panel::Value{true});
            pressed = true;
            return false;
        }
        if (how != OnHand::Measuring && held.channels[0].empty()) {
            if (!p.get(ctl::Hold)) return false;  // the replay has yet to show its block
            held = BlockOnHand(p);
        }
        if (looking) {
            const Visit& v = visits[next - 1];
            const std::string what = std::string(v.ring.label) + " to " + std::to_string(v.type) + ", " + NameOf(how);
            EXPECT_EQ(blocksSinceChoice, 0u) << what << ": shown before the next block";
            if (how != OnHand::Measuring) {
                EXPECT_EQ(BlockOnHand(p), held) << what;
            }
            ExpectShowsBlock(p, v.type, BlockOnHand(p), tones, what);
            looking = false;
            plotsAtLastLook = plots;
        }
        if (next == visits.size()) return true;
        if (how == OnHand::Measuring && plots == plotsAtLastLook) return false;  // a new block first
        p.userInput(visits[next].ring.label, panel::Value{visits[next].type});
        ++next;
        looking = true;
        blocksSinceChoice = 0;
        return false;
    };
    ASSERT_FALSE(r.run(bus).status);
    EXPECT_EQ(next, visits.size());
    EXPECT_FALSE(looking) << "the last choice was looked at";
    if (how == OnHand::Replayed) {
        EXPECT_TRUE(r.finalPanel->get(ctl::Review));
        EXPECT_EQ(r.count(S::Replay), 1u);
    }
}

}  // namespace

TEST(DisplayTypeChange, TheHeldBlockIsShownAtOnceUnderEveryTypeFromEitherRing) {
    // The tone on each axis in turn, so that every spectrum type has a tone to show.
    for (const ProbeTone& tone : {ProbeTone{2, 3.0, 25.0}, ProbeTone{0, 2.0, 40.0}, ProbeTone{1, 5.0, 15.0}}) {
        SCOPED_TRACE("tone on axis " + std::to_string(tone.axis));
        VisitEveryType(tone, OnHand::Held);
    }
}

TEST(DisplayTypeChange, WhileMeasuringTheNewTypeShowsTheLastBlockBeforeTheNextComesIn) {
    VisitEveryType({2, 3.0, 25.0}, OnHand::Measuring);
}

TEST(DisplayTypeChange, AReplayedBlockIsShownAtOnceUnderEveryTypeFromEitherRing) {
    VisitEveryType({2, 3.0, 25.0}, OnHand::Replayed);
}

// Measuring continuously with blocks of a minute: a display type chosen 10 s
// into the wait for the next block shows the block on hand under it at once,
// not a minute later.
TEST(DisplayTypeChange, DuringTheWaitForALongBlockTheChoiceShowsAtOnce) {
    test::ScenarioRun r;
    sim::SimulatedVisa bus(r.clock);
    config::SettingsRecord settings = config::DefaultSettings();
    settings.zorvixConfig.Units = kMillitesla;
    settings.zorvixConfig.TrigCount = kSamples;
    settings.zorvixConfig.TrigPeriod = 0.6;  // 60 s a block
    ASSERT_FALSE(records::WriteSettingsFile(records::LocalSettingsPath(r.exeFolder.path()), settings).status);
    size_t blocks = 0, plots = 0;  // blocks: plots right after a measuring pass
    S last = S::Idle;
    uint32_t firstBlockAt = 0, chosenAt = 0, lookedAt = 0;
    r.runtime.setPumpHook([&] {
        if (blocks != 1 || chosenAt != 0 || r.clock.tickMs() - firstBlockAt < 10'000) return;
        r.panel->userInput(ctl::DisplayTypeNum.label, panel::Value{uint16_t{1}});
        chosenAt = r.clock.tickMs();
    });
    r.closeWhen = [&](S s, const StateQueue&) {
        plots += s == S::Plot;
        if (s == S::Plot && last == S::Measure && ++blocks == 1) firstBlockAt = r.clock.tickMs();
        last = s;
        const panel::Panel& p = *r.panel;
        if (s != S::Idle || chosenAt == 0 || p.pendingEvents() > 0) return blocks > 1;
        lookedAt = r.clock.tickMs();
        ExpectShowsBlock(p, 1, BlockOnHand(p), {}, "sDev 10 s into a block of 60 s");
        return true;
    };
    ASSERT_FALSE(r.run(bus).status);
    ASSERT_NE(chosenAt, 0u) << "no choice made";
    ASSERT_NE(lookedAt, 0u) << "the next block came first";
    EXPECT_EQ(blocks, 1u);
    EXPECT_EQ(plots, 2u) << "the block on hand shown again, once";
    EXPECT_LT(lookedAt - chosenAt, 1000u);
}
