#pragma once
// "Target Frequency": a new target searches the stored block again at once for
// its strongest tone, without measuring, so that a held block can be examined
// at several targets.
#include <cstdint>
#include <string>

#include "mainroutine/MainContext.h"
#include "mainroutine/UIState.h"
#include "measure/ChannelWaveform.h"
#include "platform/analysis/SpectrumAnalyzer.h"
#include "platform/system/ErrorRecord.h"

namespace hm::measure {

// The single-tone search settings for a target frequency: a target of 0 searches
// the whole spectrum (-1.0, 5.0); any other target v the neighbourhood (v, 1.0),
// the width in percent of the sampling rate.
analysis::ToneSearch TargetSearchSettings(double targetFrequency);

// The channel that display type `displayType` shows as a waveform of the stored
// block ("Timestamp", "SamplePeriod"): "Bx Array" for 4 (FFT X), "By Array"
// for 5, "Bz Array" for 6, "B Array" for every other type.
ChannelWaveform SelectChannelArray(const mainroutine::MainContext& ctx, uint16_t displayType);

// The search on a new "Target Frequency": the channel of "Display Type Plot"
// divided by "Divisor", its strongest tone near the target into "Peak
// Frequency" and "Peak Amplitude" (the amplitude as found, without the running
// maximum); the request is empty. A block the search cannot take (fewer than
// three samples, no usable sample period) is no instrument failure: the two
// indicators keep their values, the instrument and the waiting states are left
// alone, and the search's error shows in the message box: [ "UI: Message" ].
mainroutine::StateQueue TargetFrequencySearch(mainroutine::MainContext& ctx);

inline constexpr const char* kTargetSearchFailedText = "Target F not searched:\n";

// The message box text for a search that failed: the text above and the
// reason its source gives after the routine's name.
std::string TargetSearchMessage(const sys::ErrorRecord& error);

}  // namespace hm::measure
