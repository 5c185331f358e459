#pragma once
// Block processing: what "UI: Plot" does with a block by display type. The
// statistics types (1 "sDev", 2 "P-P") put one statistic per channel on "Time
// Plot" and test the statistic's alarm group; the raw type (0, and any value
// above 6) puts the decimated samples on "Sample plot" and tests the raw group;
// the spectrum types (3 to 6) show the magnitude spectrum of one channel on
// "X-Y Plot" with its strongest tone in "Peak Frequency" and "Peak Amplitude".
// Field values are microtesla throughout; only what is displayed is divided by
// "Divisor".
#include <array>
#include <cstdint>
#include <span>

#include "mainroutine/DisplayRecords.h"
#include "mainroutine/MainContext.h"
#include "measure/PlotUpdate.h"
#include "platform/analysis/SpectrumAnalyzer.h"
#include "platform/system/TimeStamp.h"
#include "platform/system/UserServices.h"

namespace hm::measure {

// One channel of the block as a waveform (`ChannelWaveform`): start time,
// sample spacing (seconds) and the samples, viewed where they lie in the control
// that holds them, so that a block is never copied.
struct ChannelWaveformView {
    sys::TimeStamp t0;
    double dt = 0.0;
    std::span<const double> Y;
};

// The four channels in plot order: B, Bx, By, Bz.
struct BlockWaveforms {
    ChannelWaveformView B, Bx, By, Bz;
};

enum class Branch { Raw, Statistics, Spectrum };
// 1 and 2: statistics; 3 to 6: spectrum; 0 and every other value: raw.
Branch BranchOf(uint16_t displayType);

// What the state case prepared for `ProcessBlock`.
struct BlockInputs {
    uint16_t displayType = 0;
    BlockWaveforms waveforms;
    bool maxB = false, maxBx = false, maxBy = false, maxBz = false;
    config::AlarmConfig alarmConfig;
    double divisor = 1.0;
    // The block is processed for the first time. A block shown again (under
    // another display type or unit) is tested against the alarm limits as
    // every block is, but sounds no beep: the beep belongs to the block's arrival.
    bool firstShowing = true;
};

// Notes the block on hand as processed, and gives whether it had not been
// processed before. A block measured or replayed anew is a new block, also when
// it holds the same numbers.
bool MarkBlockShown(mainroutine::MainContext& ctx);

// The values for the indicators (microtesla) and whether an alarm test ran.
struct BlockResult {
    double B = 0.0, Bx = 0.0, By = 0.0, Bz = 0.0;
    bool alarmFlag = false;
};

// `ProcessBlock`: runs the branch of the display type; writes the charts,
// "Alarm?" (not in the spectrum branch), "Peak Frequency", "Peak Amplitude",
// "X-Y Plot" and "error out" (spectrum branch). Reports no failure. The running
// maxima are those of the display type (RunningMaxima.h); processing the same
// block again leaves them as they are, since a maximum already holds the
// block's values.
BlockResult ProcessBlock(mainroutine::MainContext& ctx, const BlockInputs& in);

// The last sample of each channel of the block on hand: the position comes
// from "Bz Array" and is used in all four; 0.0 where a channel has no sample
// there (and for every channel with no block on hand).
struct LastSamples {
    double B = 0.0, Bx = 0.0, By = 0.0, Bz = 0.0;
};
LastSamples LastSamplesOf(const panel::Panel& p);

// `3D Field` of the last samples with the drawing's geometry ("dx", "dy",
// "Floor(Height/2)", "Floor(Width/2)") and "3D Ref Axis", into "3D Direction";
// a picture that shows that outline already is left alone.
void ShowDirection(panel::Panel& p, const LastSamples& last);

// The operations of the branches.

// `BlockStatistics`: per channel the peak-to-peak value (display type 2) or the
// sample standard deviation (otherwise), in plot order.
FourChannels BlockStatistics(uint16_t displayType, const BlockWaveforms& w);

// An alarm group of `AlarmConfig`: the watched channel and its limits.
struct AlarmGroup {
    uint16_t selection = 0;
    double max = 0.0, min = 0.0;
};
// The group of the display type: sDev for 1, P-P for 2, Raw for every other.
AlarmGroup AlarmGroupOf(const config::AlarmConfig& a, uint16_t displayType);

struct AlarmTest {
    bool alarm = false;  // "Alarm?"
    bool ran = false;    // the block alarm flag: the group watches a channel
};
// `CheckAlarm`: `Alarm` on the statistics when the group watches 1 to 4.
AlarmTest CheckAlarm(const AlarmGroup& group, bool audio, const FourChannels& statistics, sys::UserServices& services);
// `CheckAlarmArray`: `Alarm_Array` on the raw samples when the group watches 1 to 4.
AlarmTest CheckAlarmArray(const AlarmGroup& group, bool audio, const BlockWaveforms& w, sys::UserServices& services);

// `SingleToneSearch`: the search settings of the single-tone extraction: the
// whole spectrum (-1, 5) when "Target Frequency" equals 0, else
// ("Target Frequency", 1) around it (the rule of `TargetSearchSettings`).
analysis::ToneSearch SingleToneSearch(double targetFrequency);

// `FftChannelSelect`: B for 3, Bx for 4, By for 5, Bz for 6 (B for any other).
const ChannelWaveformView& FftChannelSelect(uint16_t displayType, const BlockWaveforms& w);

}  // namespace hm::measure
