/*
 * Tracks the block that a measuring or replay pass left in the four block array controls. It
 * checks whether any of them holds samples, combines their revision counters so that a caller can
 * tell one block from the next, empties them, and blanks the indicators and charts drawn from
 * them.
 */
#include "screen/BlockOnHand.h"

#include <limits>
#include <string_view>

#include "screen/MainPanelControls.h"

namespace hm::screen {

namespace {

constexpr ctl::ControlId<ctl::Doubles> kBlockArrays[] = {ctl::BArray, ctl::BxArray, ctl::ByArray, ctl::BzArray};

}  // namespace

bool HoldsBlock(const panel::Panel& panel) {
    for (const auto& array : kBlockArrays)
        if (const auto* v = panel::ValueAs<ctl::Doubles>(panel.value(array.label)); v && !v->empty()) return true;
    return false;
}

uint64_t BlockRevision(const panel::Panel& panel) {
    uint64_t revision = 0;
    // Adding the four controls' revision counters gives one number that moves when any one of the
    // arrays is written.
    for (const auto& array : kBlockArrays) revision += panel.control(array.label).revision;
    return revision;
}

void LetGoOfBlock(panel::Panel& panel) {
    for (const auto& array : kBlockArrays) panel.set(array, ctl::Doubles{});
}

void ClearWaveformCharts(panel::Panel& panel) {
    for (std::string_view chart : {ctl::SamplePlot, ctl::TimePlot}) {
        panel::Control& c = panel.edit(chart);
        if (c.chart) c.chart->clear();
    }
}

void ShowNoReading(panel::Panel& panel) {
    constexpr double kAbsent = std::numeric_limits<double>::quiet_NaN();
    for (const auto& shown : {ctl::Bz, ctl::By, ctl::Bx, ctl::BSetup, ctl::BNum, ctl::BPlotValue, ctl::BFile,
                              ctl::PeakFrequency, ctl::PeakAmplitude})
        panel.set(shown, kAbsent);
    ClearWaveformCharts(panel);
    // The XY graph is emptied by giving it an empty waveform, but only when that control has an XY
    // model.
    if (panel::XYGraphModel* xy = panel.edit(ctl::XYPlot).xy.get()) xy->assignWaveform(0.0, 0.0, {});
}

}  // namespace hm::screen
