#pragma once
// One transform size of the Hann spectrum: the FFTW real-to-complex plan, its
// aligned input and output buffers, the window and a scratch row of magnitudes,
// all made once and kept for every later block of that size. FFTW's planner is
// not thread-safe: make plans on one thread only (the application has one).
#include <cstddef>
#include <memory>

struct fftw_plan_s;

namespace hm::analysis {

class HannPlan {
  public:
    // The plan of `n` samples (1 <= n <= INT_MAX), or nullptr when FFTW cannot
    // allocate the buffers or make the plan.
    static std::unique_ptr<HannPlan> Make(size_t n);
    ~HannPlan();
    HannPlan(const HannPlan&) = delete;
    HannPlan& operator=(const HannPlan&) = delete;

    size_t size() const { return n_; }
    // n / 2 + 1: the bins of the one-sided spectrum.
    size_t bins() const { return n_ / 2 + 1; }

    // Multiplies the n samples `y` by the window into the input buffer, runs the
    // transform and returns the plain sum of `y` (for the mean).
    double transform(const double* y);
    // The transform's output: bins() complex values as interleaved (re, im) pairs.
    const double* spectrum() const { return out_; }
    // bins() doubles for a caller that needs a row of magnitudes of its own.
    double* scratch() { return scratch_; }
    // The transform's n input doubles, which it leaves undefined: free for other
    // use until the next transform.
    double* workspace() { return in_; }

  private:
    HannPlan() = default;

    size_t n_ = 0;
    double* in_ = nullptr;
    double* out_ = nullptr;
    double* window_ = nullptr;
    double* scratch_ = nullptr;
    fftw_plan_s* plan_ = nullptr;
};

}  // namespace hm::analysis
