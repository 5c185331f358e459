/*
 * Dispatches a block by display type to one of three branches. Each branch writes its chart and
 * indicators, and each updates that display type's running maxima; the statistics and raw branches
 * also run an alarm test. ProcessBlock fetches the shared MeasureStore once and hands it on, so
 * the decimation rows, the divided buffer, the analyzer and the maxima persist from block to
 * block. Alarm tests and maxima work on microtesla values, while only chart and indicator values
 * are divided by the divisor. MarkBlockShown compares the block's revision with the stored one,
 * and LastSamplesOf feeds ShowDirection the block's last samples for the 3D picture.
 */
#include "measure/ProcessBlock.h"

#include "measure/Alarm.h"
#include "measure/Field3D.h"
#include "measure/MeasureStore.h"
#include "measure/RunningMaxima.h"
#include "measure/TargetFrequency.h"
#include "platform/analysis/Statistics.h"
#include "screen/BlockOnHand.h"
#include "screen/MainPanelControls.h"

namespace hm::measure {

namespace ctl = screen::ctl;

namespace {

// Selections 1 to 4 name a channel to watch; 0 and anything above 4 leave the alarm test unrun.
bool WatchesAChannel(uint16_t selection) { return selection >= 1 && selection <= 4; }

// A beep for a block's first showing only.
bool Audible(const BlockInputs& in) { return in.alarmConfig.Audio && in.firstShowing; }

// The pointer may be null when the control holds no chart model; callers then skip only the plot
// update, and the alarm and maxima still run.
panel::WaveformChartModel* ChartOf(panel::Panel& p, std::string_view label) { return p.edit(label).chart.get(); }

BlockResult StatisticsBranch(mainroutine::MainContext& ctx, const BlockInputs& in, MeasureStore& store) {
    panel::Panel& p = ctx.panel;
    // These statistics stay in microtesla: only UpdateTimePlot divides them, so the alarm limits
    // and running maxima compare undivided values.
    const FourChannels stats = BlockStatistics(in.displayType, in.waveforms);
    if (panel::WaveformChartModel* chart = ChartOf(p, ctl::TimePlot))
        UpdateTimePlot(*chart, stats, in.divisor, in.waveforms.B.t0);
    const AlarmTest test =
        CheckAlarm(AlarmGroupOf(in.alarmConfig, in.displayType), Audible(in), stats, ctx.runtime.services());
    p.set(ctl::Alarm, test.alarm);
    // Picks the P-P or sDev store by display type, so switching between the two never mixes their
    // maxima.
    MaxValuesStore& maxima = StatisticsMaxima(store.maxima, in.displayType);
    const MaxValuesOutputs max = Max_B_Values(maxima, {.MaxBZ = in.maxBz,
                                                       .MaxBX = in.maxBx,
                                                       .MaxBY = in.maxBy,
                                                       .MaxB = in.maxB,
                                                       .BzNew = stats[3],
                                                       .ByNew = stats[2],
                                                       .BxNew = stats[1],
                                                       .BNew = stats[0]});
    // test.ran becomes alarmFlag, true only when the group watched a channel.
    return {max.B, max.Bx, max.By, max.Bz, test.ran};
}

BlockResult RawBranch(mainroutine::MainContext& ctx, const BlockInputs& in, MeasureStore& store) {
    panel::Panel& p = ctx.panel;
    const BlockWaveforms& w = in.waveforms;
    // The decimating factor is read from the panel for each block, while store.decimated keeps the
    // row buffers across blocks.
    if (panel::WaveformChartModel* chart = ChartOf(p, ctl::SamplePlot))
        UpdateSamplePlot(*chart, {w.B.Y, w.Bx.Y, w.By.Y, w.Bz.Y}, p.get(ctl::DecimatingFactor), in.divisor,
                         store.decimated);
    const AlarmTest test =
        CheckAlarmArray(AlarmGroupOf(in.alarmConfig, in.displayType), Audible(in), w, ctx.runtime.services());
    p.set(ctl::Alarm, test.alarm);
    // Raw maxima use the single array store; the new values are the whole sample arrays rather
    // than per-block statistics.
    const MaxValuesOutputs max = Max_B_ValuesArray(store.maxima.array, {.MaxBZ = in.maxBz,
                                                                        .MaxBX = in.maxBx,
                                                                        .MaxBY = in.maxBy,
                                                                        .MaxB = in.maxB,
                                                                        .BzNew = w.Bz.Y,
                                                                        .ByNew = w.By.Y,
                                                                        .BxNew = w.Bx.Y,
                                                                        .BNew = w.B.Y});
    return {max.B, max.Bx, max.By, max.Bz, test.ran};
}

BlockResult SpectrumBranch(mainroutine::MainContext& ctx, const BlockInputs& in, MeasureStore& store) {
    panel::Panel& p = ctx.panel;
    const analysis::ToneSearch search = SingleToneSearch(p.get(ctl::TargetFrequency));
    // The spectrum is shown in the displayed unit; the frequency axis comes from dt.
    const ChannelWaveformView& channel = FftChannelSelect(in.displayType, in.waveforms);
    // The divided copy goes into the store's reused buffer and leaves the control's samples
    // untouched. For example, divisor 100 turns a 250 µT sample into 2.5 on the spectrum.
    store.divided.resize(channel.Y.size());
    for (size_t i = 0; i < channel.Y.size(); ++i) store.divided[i] = channel.Y[i] / in.divisor;
    const analysis::Tone tone =
        store.analyzer.SpectrumAndTone(store.divided, channel.dt, search, store.magnitudes, store.axis);
    if (panel::XYGraphModel* xy = p.edit(ctl::XYPlot).xy.get())
        xy->assignWaveform(store.axis.f0, store.axis.df, store.magnitudes);
    p.set(ctl::PeakFrequency, tone.frequency);
    // "Max Bx" switches the running maximum of the amplitude in these display
    // types. It is kept in microtesla, as every running maximum is, so that a
    // change of unit shows it in the new unit.
    const MaxValuesFFTOutputs max = Max_B_ValuesFFT(
        SpectrumMaxima(store.maxima, in.displayType),
        {.MaxAmplB = in.maxBx, .MaxB = in.maxB, .BNew = in.waveforms.B.Y, .AmplBNew = tone.amplitude * in.divisor});
    // The amplitude is multiplied back by the divisor above and divided here. For example, divisor
    // 10 and a tone of 0.4 store 4.0 µT and show 0.4.
    p.set(ctl::PeakAmplitude, max.AmplB / in.divisor);
    p.set(ctl::ErrorOut, tone.error);
    // Only B carries a value, the running maximum of the raw B samples. The other channels read
    // 0.0, and no alarm test runs, so alarmFlag is false.
    return {max.B, 0.0, 0.0, 0.0, false};
}

}  // namespace

Branch BranchOf(uint16_t displayType) {
    if (displayType == 1 || displayType == 2) return Branch::Statistics;
    if (displayType >= 3 && displayType <= 6) return Branch::Spectrum;
    return Branch::Raw;
}

FourChannels BlockStatistics(uint16_t displayType, const BlockWaveforms& w) {
    const auto statistic = [displayType](const ChannelWaveformView& c) {
        // Peak-to-peak is used only for type 2; every other value, including 1, gets the standard
        // deviation.
        return displayType == 2 ? analysis::PeakToPeak(c.Y) : analysis::StdDeviation(c.Y);
    };
    return {statistic(w.B), statistic(w.Bx), statistic(w.By), statistic(w.Bz)};
}

AlarmGroup AlarmGroupOf(const config::AlarmConfig& a, uint16_t displayType) {
    switch (displayType) {
        case 1: return {a.AlarmSDev, a.MaxSDev, a.MinSDev};
        case 2: return {a.AlarmPP, a.MaxPP, a.MinPP};
        // The spectrum types also fall to the Raw group here, though the spectrum branch calls no
        // alarm test.
        default: return {a.AlarmRaw, a.MaxRaw, a.MinRaw};
    }
}

AlarmTest CheckAlarm(const AlarmGroup& group, bool audio, const FourChannels& statistics, sys::UserServices& services) {
    // An unwatched group returns a default AlarmTest, with alarm and ran both false, and Alarm is
    // never called, so no beep can sound.
    if (!WatchesAChannel(group.selection)) return {};
    return {Alarm({.Audio = audio,
                   .Max = group.max,
                   .Alarm = group.selection,
                   .Min = group.min,
                   .Bz = statistics[3],
                   .By = statistics[2],
                   .Bx = statistics[1],
                   .B = statistics[0]},
                  services),
            true};
}

AlarmTest CheckAlarmArray(const AlarmGroup& group, bool audio, const BlockWaveforms& w, sys::UserServices& services) {
    if (!WatchesAChannel(group.selection)) return {};
    return {Alarm_Array({.Audio = audio,
                         .Max = group.max,
                         .Alarm = group.selection,
                         .Min = group.min,
                         .BzArray = w.Bz.Y,
                         .ByArray = w.By.Y,
                         .BxArray = w.Bx.Y,
                         .BArray = w.B.Y},
                        services),
            true};
}

analysis::ToneSearch SingleToneSearch(double targetFrequency) { return TargetSearchSettings(targetFrequency); }

const ChannelWaveformView& FftChannelSelect(uint16_t displayType, const BlockWaveforms& w) {
    switch (displayType) {
        case 4: return w.Bx;
        case 5: return w.By;
        case 6: return w.Bz;
        default: return w.B;
    }
}

LastSamples LastSamplesOf(const panel::Panel& p) {
    const auto at = [&p](const panel::ControlId<ctl::Doubles>& id, size_t k) {
        const ctl::Doubles* a = panel::ValueAs<ctl::Doubles>(p.value(id.label));
        // All four channels read index k taken from Bz Array, so a missing control or a shorter
        // array gives 0.0. For example, Bz with 100 samples and B with 99 gives B as 0.0.
        return a && k < a->size() ? (*a)[k] : 0.0;
    };
    const ctl::Doubles* bz = panel::ValueAs<ctl::Doubles>(p.value(ctl::BzArray.label));
    // No Bz array, or an empty one, yields four zero samples.
    if (!bz || bz->empty()) return {};
    const size_t k = bz->size() - 1;
    return {at(ctl::BArray, k), at(ctl::BxArray, k), at(ctl::ByArray, k), (*bz)[k]};
}

void ShowDirection(panel::Panel& p, const LastSamples& last) {
    const Field3DInputs in{.dx = p.get(ctl::Dx),
                           .FloorHeight2 = p.get(ctl::FloorHalfHeight),
                           .dy = p.get(ctl::Dy),
                           .FloorWidth2 = p.get(ctl::FloorHalfWidth),
                           .Axies3D = p.get(ctl::RefAxis3D),
                           .Bz = last.Bz,
                           .By = last.By,
                           .Bx = last.Bx,
                           .B = last.B};
    const panel::Control& shown = p.control(ctl::Direction3D);
    // The picture is read through control() first, and edit() is taken only when the computed
    // outline differs from the one shown.
    if (shown.picture && ShowsOutline(*shown.picture, Field3DPoints(in))) return;  // nothing to redraw
    panel::Control& picture = p.edit(ctl::Direction3D);
    if (picture.picture) Field3D(in, *picture.picture);
}

bool MarkBlockShown(mainroutine::MainContext& ctx) {
    MeasureStore& store = MeasureStoreOf(ctx);
    const uint64_t block = screen::BlockRevision(ctx.panel);
    // A second call with the same revision returns false, so only the first processing of a block
    // is reported as first.
    const bool first = store.shownBlock != block;
    store.shownBlock = block;
    return first;
}

BlockResult ProcessBlock(mainroutine::MainContext& ctx, const BlockInputs& in) {
    MeasureStore& store = MeasureStoreOf(ctx);
    switch (BranchOf(in.displayType)) {
        case Branch::Statistics: return StatisticsBranch(ctx, in, store);
        case Branch::Spectrum: return SpectrumBranch(ctx, in, store);
        // Raw breaks out, so the return after the switch also covers every value not handled by
        // the two cases above.
        case Branch::Raw: break;
    }
    return RawBranch(ctx, in, store);
}

}  // namespace hm::measure
