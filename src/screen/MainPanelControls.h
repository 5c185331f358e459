/*
 * Gives each main-panel control a typed handle. A ControlId<T> pairs the control's label with the
 * value type that get, set and signal use, so reading "Units Num" yields a uint8_t. Controls with
 * no value of their own, the 3D picture and the three plots, are plain string labels. Labels are
 * the keys the panel works by, so they must match the label strings listed elsewhere letter for
 * letter, such as the instrument control arrays and the event list in MainPanelWindow.cpp. Page
 * numbers the tab pages in the order of the tab control's items.
 */
#pragma once
// Typed handles of the main panel's controls. The main panel is the main
// routine's user interface and its working memory: every state case and handler
// reaches its controls through these.
#include <cstdint>
#include <string>
#include <vector>

#include "driver/ZorvixConfigRecord.h"
#include "mainroutine/DisplayRecords.h"
#include "platform/panel/ControlId.h"
#include "platform/system/ErrorRecord.h"
#include "platform/system/TimeStamp.h"

namespace hm::screen::ctl {

using panel::ControlId;
using Doubles = std::vector<double>;

// Top row
inline constexpr ControlId<std::string> Version{"Version"};
// Built hidden by MainPanelData.
inline constexpr ControlId<bool> Keyboard{"Keyboard"};
// Holds the selected page as a Page value, 0 to 3.
inline constexpr ControlId<uint16_t> TabControl{"Tab Control"};
inline constexpr ControlId<bool> Stop{"Stop"};
inline constexpr ControlId<bool> Help{"Help"};

// Page "Numeric"
inline constexpr ControlId<double> PeakAmplitude{"Peak Amplitude"};
// Shown together with "Peak Amplitude" and "Target Frequency" only for spectrum display types;
// hidden for all others.
inline constexpr ControlId<double> PeakFrequency{"Peak Frequency"};
// Ring index into DisplayTypeItems: 3 to 6 are spectrum, 1 and 2 are statistics.
inline constexpr ControlId<uint16_t> DisplayTypeNum{"Display Type Num"};
// A plain label, because the picture is built without a value.
inline constexpr std::string_view Direction3D{"3D Direction"};  // picture
// Index into the units ring items; all four rings start from the stored unit.
inline constexpr ControlId<uint8_t> UnitsNum{"Units Num"};
inline constexpr ControlId<double> Bz{"Bz"};
inline constexpr ControlId<double> By{"By"};
inline constexpr ControlId<double> BNum{"B (Num)"};
inline constexpr ControlId<bool> HoldNum{"Hold Num"};
// The four Max buttons are switched off at each settings load, before the running maxima are
// reset.
inline constexpr ControlId<bool> MaxB{"Max B"};
inline constexpr ControlId<bool> MaxBx{"Max Bx"};
inline constexpr ControlId<bool> MaxBy{"Max By"};
inline constexpr ControlId<bool> MaxBz{"Max Bz"};
inline constexpr ControlId<bool> RateNum{"Rate Num"};
// A hidden over-range bar with a scale from -1 to 3000000; it shows a value and takes no input.
inline constexpr ControlId<double> OverRangeNum{"OverRange Num"};
// Ring index; the ring is built with item 2 selected.
inline constexpr ControlId<uint16_t> RefAxis3D{"3D Ref Axis"};
inline constexpr ControlId<double> TargetFrequency{"Target Frequency"};
inline constexpr ControlId<double> Bx{"Bx"};

// Page "Plot"
inline constexpr ControlId<uint8_t> UnitsPlot{"Units Plot"};
inline constexpr ControlId<bool> HoldPlot{"Hold Plot"};
inline constexpr ControlId<double> BPlotValue{"B (Plot)"};
inline constexpr ControlId<bool> RatePlot{"Rate Plot"};
inline constexpr ControlId<bool> BPlot{"B Plot"};
inline constexpr ControlId<bool> BxPlot{"Bx Plot"};
inline constexpr ControlId<bool> BzPlot{"Bz Plot"};
inline constexpr ControlId<bool> ByPlot{"By Plot"};
inline constexpr ControlId<uint16_t> DisplayTypePlot{"Display Type Plot"};
// Plain labels, because the three plots hold models rather than values; each settings load leaves
// only one of them visible.
inline constexpr std::string_view TimePlot{"Time Plot"};      // waveform chart, six plots
inline constexpr std::string_view XYPlot{"X-Y Plot"};         // XY graph with one cursor
inline constexpr std::string_view SamplePlot{"Sample plot"};  // waveform chart, four plots

// Page "File"
inline constexpr ControlId<uint8_t> PlaybackDelay{"Playback Delay"};
inline constexpr ControlId<bool> RecordLight{"Record Light"};
inline constexpr ControlId<std::string> RecordComment{"Record comment"};
inline constexpr ControlId<bool> SetRecordFile{"Set Record file"};
inline constexpr ControlId<bool> Record{"Record"};
inline constexpr ControlId<std::string> RecordFile{"Record file"};
inline constexpr ControlId<uint8_t> UnitsFile{"Units File"};
inline constexpr ControlId<bool> HoldFile{"Hold File"};
inline constexpr ControlId<double> BFile{"B (File)"};
inline constexpr ControlId<bool> RateFile{"Rate File"};
// The slides get a 0 to 10 scale both when built and at each settings load.
inline constexpr ControlId<uint32_t> StartingBlockSlide{"Starting block slide"};
inline constexpr ControlId<bool> Review{"Review"};
inline constexpr ControlId<uint32_t> EndingBlockSlide{"Ending block slide"};
inline constexpr ControlId<uint32_t> StartingBlock{"Starting block"};
inline constexpr ControlId<uint32_t> EndingBlock{"Ending block"};

// Page "Setup"
inline constexpr ControlId<bool> Offset{"Offset"};
inline constexpr ControlId<std::string> Info{"Info"};
// Index into "Auto", "0.1 T", "0.3 T", "1 T", "3 T"; 0 is "Auto".
inline constexpr ControlId<uint16_t> Range{"Range"};
inline constexpr ControlId<bool> RateSetup{"Rate Setup"};
// Ring index; the ring is built with one empty item.
inline constexpr ControlId<uint16_t> SerialNo{"Serial no."};
inline constexpr ControlId<double> OverRangeSetup{"OverRange Setup"};
inline constexpr ControlId<std::string> CalDate{"Cal date"};
inline constexpr ControlId<bool> SetupMeasure{"Setup Measure"};
inline constexpr ControlId<std::string> Software{"Software"};
inline constexpr ControlId<bool> SetupAlarm{"Setup Alarm"};
inline constexpr ControlId<uint8_t> UnitsSetup{"Units Setup"};
inline constexpr ControlId<bool> HoldSetup{"Hold Setup"};
inline constexpr ControlId<double> BSetup{"B (Setup)"};
inline constexpr ControlId<bool> SettingsReset{"Settings Reset"};
inline constexpr ControlId<bool> SettingsRecall{"Settings Recall"};
inline constexpr ControlId<bool> SettingsSave{"Settings Save"};

// Message box overlay
inline constexpr ControlId<std::string> Message{"Message"};
inline constexpr ControlId<bool> Close{"Close"};

// Hidden state controls
inline constexpr ControlId<Doubles> BzArray{"Bz Array"};
inline constexpr ControlId<Doubles> ByArray{"By Array"};
inline constexpr ControlId<Doubles> BxArray{"Bx Array"};
inline constexpr ControlId<Doubles> BArray{"B Array"};
inline constexpr ControlId<double> ScaleMax{"Scale Max"};
// Build default is 5; each settings load sets it to 100.
inline constexpr ControlId<int32_t> Timeout{"Timeout"};
inline constexpr ControlId<bool> Failed{"Failed"};
inline constexpr ControlId<std::string> VisaResource{"VISA resource"};
inline constexpr ControlId<double> BzDft{"Bz dft"};
inline constexpr ControlId<double> ByDft{"By dft"};
inline constexpr ControlId<double> BxDft{"Bx dft"};
inline constexpr ControlId<uint16_t> Temperature{"Temperature"};
// Cleared at each settings load, together with the over-range "T-1" flags.
inline constexpr ControlId<std::string> MessageT1{"Message (T-1)"};
inline constexpr ControlId<uint16_t> ResetPlotsPDA{"Reset Plots PDA"};
inline constexpr ControlId<Doubles> Divisors{"Divisors"};
inline constexpr ControlId<Doubles> RangeNum{"Range Num"};
inline constexpr ControlId<double> Divisor{"Divisor"};
inline constexpr ControlId<int32_t> CodeT1{"Code T-1"};
// Built as 34, with "Floor(Height/2)" built as 195; each settings load sets them to 17 and 97, and
// sets "dx" and "dy" to the same 17 and 97.
inline constexpr ControlId<uint32_t> FloorHalfWidth{"Floor(Width/2)"};
inline constexpr ControlId<uint32_t> FloorHalfHeight{"Floor(Height/2)"};
inline constexpr ControlId<int16_t> Dy{"dy"};
inline constexpr ControlId<int16_t> Dx{"dx"};
inline constexpr ControlId<sys::ErrorRecord> ErrorOut{"error out"};
inline constexpr ControlId<bool> OlderFw{"Older fw"};
inline constexpr ControlId<std::string> SerialNoOlderFw{"Serial no Older fw"};
// A whole record held in one control and read or written as a unit.
inline constexpr ControlId<config::AlarmConfig> AlarmConfig{"AlarmConfig"};
inline constexpr ControlId<bool> Alarm{"Alarm?"};
inline constexpr ControlId<bool> AlarmT1{"Alarm? T-1"};
inline constexpr ControlId<bool> OverRangeByT1{"OverRange By T-1"};
inline constexpr ControlId<bool> OverRangeBxT1{"OverRange Bx T-1"};
inline constexpr ControlId<bool> OverRangeBzT1{"OverRange Bz T-1"};
inline constexpr ControlId<sys::TimeStamp> T0{"t0"};
inline constexpr ControlId<sys::TimeStamp> Timestamp{"Timestamp"};
// Only its Units field is read when the page start values are set.
inline constexpr ControlId<config::ZorvixConfig> ZorvixConfig{"ZorvixConfig"};
// The stored display choices: display type, 3D reference axis, plot enables, playback delay,
// record comment and record file path.
inline constexpr ControlId<config::UIFConfig> UIFConfig{"UIFConfig"};
inline constexpr ControlId<std::string> SettingsFilePath{"Settings File path"};
inline constexpr ControlId<uint32_t> CurBlock{"Cur. Block"};
// Each settings load sets -1, meaning no replay position is known; the build default is 0.
inline constexpr ControlId<int32_t> FileOffset{"File offset"};
inline constexpr ControlId<double> SamplePeriod{"SamplePeriod"};
inline constexpr ControlId<uint16_t> DecimatingFactor{"Decimating factor"};
inline constexpr ControlId<bool> Hold{"Hold"};
// Holds the clock tick, in milliseconds, read when the settings were last applied.
inline constexpr ControlId<uint32_t> Debounce{"Debounce"};

// Tab pages of "Tab Control".
enum Page : uint16_t { kNumeric = 0, kPlot = 1, kFile = 2, kSetup = 3 };

}  // namespace hm::screen::ctl
