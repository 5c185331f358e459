#pragma once
// Every value the running-maximum routines keep, for tests that fill the stores
// and look whether a change cleared them or kept them.
#include <vector>

#include "measure/RunningMaxima.h"

namespace hm::test {

// The stored values in a fixed order: "sDev", "P-P", "Raw" (B, Bx, By, Bz
// each), then the four spectra (B, Ampl B each).
inline std::vector<double> StoredMaxima(const measure::RunningMaximaStores& s) {
    std::vector<double> out;
    for (const measure::MaxValuesStore* v : {&s.sDev, &s.peakToPeak, &s.array})
        for (double x : {v->B, v->Bx, v->By, v->Bz}) out.push_back(x);
    for (const measure::MaxValuesFFTStore& f : s.fft)
        for (double x : {f.B, f.AmplB}) out.push_back(x);
    return out;
}

// Fills every store with 1, 2, 3, ... in the order of StoredMaxima.
inline void FillMaxima(measure::RunningMaximaStores& s) {
    double next = 1.0;
    for (measure::MaxValuesStore* v : {&s.sDev, &s.peakToPeak, &s.array})
        for (double* x : {&v->B, &v->Bx, &v->By, &v->Bz}) *x = next++;
    for (measure::MaxValuesFFTStore& f : s.fft)
        for (double* x : {&f.B, &f.AmplB}) *x = next++;
}

}  // namespace hm::test
