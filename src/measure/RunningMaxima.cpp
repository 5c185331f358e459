/*
 * Implements the running-maximum steps. ValueStep handles scalar statistics or tone amplitudes,
 * and ArrayStep handles whole sample arrays; each updates a stored double in place and returns
 * what the indicator shows. The three public routines apply these steps per channel to a store
 * chosen by display type through StatisticsMaxima or SpectrumMaxima. ResetMaxValues clears every
 * store by calling each routine with default inputs, whose switches are all off.
 */
#include "measure/RunningMaxima.h"

#include <cmath>

#include "mainroutine/DisplayRecords.h"
#include "measure/MeasureStore.h"
#include "platform/system/TolerantCompare.h"

namespace hm::measure {

namespace {

using sys::TolerantGreater;

enum class Compare { Signed, Magnitude };

// The value step of one channel: switch on keeps the larger of the new and the
// stored value, off passes the new value and clears the store.
double ValueStep(bool on, double v, double& stored, Compare how) {
    if (!on) {
        stored = 0.0;
        return v;
    }
    // Magnitude compares absolute values but stores the signed value. For example, with 3.0
    // stored, a new -5.0 is stored, while a new -2.0 keeps 3.0.
    const bool larger =
        how == Compare::Signed ? TolerantGreater(v, stored) : TolerantGreater(std::fabs(v), std::fabs(stored));
    if (larger) stored = v;
    return stored;
}

// The array step: the candidates are the elements in order, then the stored value.
double ArrayStep(bool on, std::span<const double> a, double& stored) {
    if (!on) {
        stored = 0.0;
        // With the switch off, the indicator shows the block's last sample, not a maximum.
        return a.empty() ? 0.0 : a.back();
    }
    if (a.empty()) return stored;
    double best = LargestElement(a);
    // The stored value replaces the array's best only when strictly greater beyond tolerance, so
    // an equal array element is kept.
    if (TolerantGreater(stored, best)) best = stored;
    stored = best;
    return stored;
}

}  // namespace

double LargestElement(std::span<const double> a) {
    if (a.empty()) return 0.0;
    double best = a[0];
    for (size_t i = 1; i < a.size(); ++i)
        if (TolerantGreater(a[i], best)) best = a[i];
    return best;
}

MaxValuesOutputs Max_B_Values(MaxValuesStore& store, const MaxValuesInputs& in) {
    MaxValuesOutputs out;
    out.Bz = ValueStep(in.MaxBZ, in.BzNew, store.Bz, Compare::Magnitude);
    out.By = ValueStep(in.MaxBY, in.ByNew, store.By, Compare::Magnitude);
    out.Bx = ValueStep(in.MaxBX, in.BxNew, store.Bx, Compare::Magnitude);
    out.B = ValueStep(in.MaxB, in.BNew, store.B, Compare::Signed);
    return out;
}

MaxValuesOutputs Max_B_ValuesArray(MaxValuesStore& store, const MaxValuesArrayInputs& in) {
    MaxValuesOutputs out;
    out.Bz = ArrayStep(in.MaxBZ, in.BzNew, store.Bz);
    out.By = ArrayStep(in.MaxBY, in.ByNew, store.By);
    out.Bx = ArrayStep(in.MaxBX, in.BxNew, store.Bx);
    out.B = ArrayStep(in.MaxB, in.BNew, store.B);
    return out;
}

MaxValuesFFTOutputs Max_B_ValuesFFT(MaxValuesFFTStore& store, const MaxValuesFFTInputs& in) {
    MaxValuesFFTOutputs out;
    // B's candidate is the block's largest raw B sample, not a spectrum value.
    out.B = ValueStep(in.MaxB, LargestElement(in.BNew), store.B, Compare::Signed);
    out.AmplB = ValueStep(in.MaxAmplB, in.AmplBNew, store.AmplB, Compare::Magnitude);
    return out;
}

RunningMaximaStores& RunningMaximaOf(mainroutine::MainContext& ctx) { return MeasureStoreOf(ctx).maxima; }

MaxValuesStore& StatisticsMaxima(RunningMaximaStores& stores, uint16_t displayType) {
    return displayType == static_cast<uint16_t>(config::DisplayType::PP) ? stores.peakToPeak : stores.sDev;
}

MaxValuesFFTStore& SpectrumMaxima(RunningMaximaStores& stores, uint16_t displayType) {
    constexpr auto kFirst = static_cast<uint16_t>(config::DisplayType::FFT);
    constexpr auto kLast = static_cast<uint16_t>(config::DisplayType::FFTZ);
    static_assert(kLast - kFirst + 1 == std::tuple_size_v<decltype(RunningMaximaStores::fft)>);
    // Out-of-range display types fall back to the first store instead of indexing past the array.
    return displayType >= kFirst && displayType <= kLast ? stores.fft[displayType - kFirst] : stores.fft[0];
}

void ResetMaxValues(mainroutine::MainContext& ctx) {
    RunningMaximaStores& s = RunningMaximaOf(ctx);
    Max_B_Values(s.sDev, {});
    Max_B_Values(s.peakToPeak, {});
    Max_B_ValuesArray(s.array, {});
    for (MaxValuesFFTStore& spectrum : s.fft) Max_B_ValuesFFT(spectrum, {});
}

}  // namespace hm::measure
