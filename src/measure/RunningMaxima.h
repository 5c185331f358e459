#pragma once
// The running maxima of the numeric displays. Each of the three routines owns
// one store, a double per channel, zero at program start and shared by every
// caller: while a channel's switch is on the routine returns the largest value
// met since the switch came on (by magnitude for some channels, keeping the
// sign); while it is off it passes the new value through and forgets the stored
// maximum. Comparisons are tolerant and strict, so a value equal to the stored
// one within the tolerance leaves the stored one in place.
#include <array>
#include <cstdint>
#include <span>

#include "mainroutine/MainContext.h"

namespace hm::measure {

// `Max_B_Values`: one value per channel (the per-block statistics).
struct MaxValuesStore {
    double B = 0.0, Bx = 0.0, By = 0.0, Bz = 0.0;
};
struct MaxValuesInputs {
    bool MaxBZ = false, MaxBX = false, MaxBY = false, MaxB = false;
    double BzNew = 0.0, ByNew = 0.0, BxNew = 0.0, BNew = 0.0;
};
struct MaxValuesOutputs {
    double Bz = 0.0, By = 0.0, Bx = 0.0, B = 0.0;
};
// B by signed comparison, Bx, By and Bz by magnitude.
MaxValuesOutputs Max_B_Values(MaxValuesStore& store, const MaxValuesInputs& in);

// `Max_B_ValuesArray`: the sample arrays of a block, every channel signed.
struct MaxValuesArrayInputs {
    bool MaxBZ = false, MaxBX = false, MaxBY = false, MaxB = false;
    std::span<const double> BzNew{}, ByNew{}, BxNew{}, BNew{};
};
// Switch on: the largest of the array's elements and the stored value (the
// earliest of equal candidates wins, the stored one last). Off: the array's last
// element, 0.0 when it is empty.
MaxValuesOutputs Max_B_ValuesArray(MaxValuesStore& store, const MaxValuesArrayInputs& in);

// `Max_B_ValuesFFT`: the largest B sample of the block (signed) and the
// spectrum's peak amplitude (by magnitude).
struct MaxValuesFFTStore {
    double B = 0.0, AmplB = 0.0;
};
struct MaxValuesFFTInputs {
    bool MaxAmplB = false, MaxB = false;
    std::span<const double> BNew{};
    double AmplBNew = 0.0;
};
struct MaxValuesFFTOutputs {
    double B = 0.0, AmplB = 0.0;
};
MaxValuesFFTOutputs Max_B_ValuesFFT(MaxValuesFFTStore& store, const MaxValuesFFTInputs& in);

// The largest element by the walk of the running maxima: from the first element,
// an element replaces the current one only when it is greater (tolerant). 0.0
// for an empty array.
double LargestElement(std::span<const double> a);

// The three routines' stores, one for each display type that shows them, kept
// for the program's run in the measuring cycle's store (MeasureStore.h). A
// running maximum holds values of its own display type only: the standard
// deviations never meet the peak-to-peak values, nor the peak of one channel's
// spectrum another's, so that a change of display type shows no maximum of
// the type before.
struct RunningMaximaStores {
    MaxValuesStore sDev;                   // `Max_B_Values` in "sDev"
    MaxValuesStore peakToPeak;             // `Max_B_Values` in "P-P"
    MaxValuesStore array;                  // `Max_B_ValuesArray`, in "Raw"
    std::array<MaxValuesFFTStore, 4> fft;  // `Max_B_ValuesFFT` in "FFT", "FFT X", "FFT Y", "FFT Z"
};
RunningMaximaStores& RunningMaximaOf(mainroutine::MainContext& ctx);

// The store of `Max_B_Values` for a statistics display type: "P-P" for 2,
// "sDev" for any other.
MaxValuesStore& StatisticsMaxima(RunningMaximaStores& stores, uint16_t displayType);
// The store of `Max_B_ValuesFFT` for a spectrum display type (3 to 6; "FFT"
// for any other).
MaxValuesFFTStore& SpectrumMaxima(RunningMaximaStores& stores, uint16_t displayType);

// Clears every stored maximum of the three running-maximum routines: a call of
// each on each of its stores with every switch off and no new values.
void ResetMaxValues(mainroutine::MainContext& ctx);

}  // namespace hm::measure
