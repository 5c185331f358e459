#include "platform/analysis/HannPlan.h"

#include <fftw3.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

#include "platform/analysis/Lanes.h"
#include "platform/analysis/VectorClones.h"

namespace hm::analysis {
namespace {

// in = w * y, and the sum of y. A free function with restrict pointers, so that
// the compiler need not reload the buffers' addresses after every store.
HM_VECTOR_CLONES double WindowAndSum(const double* __restrict y, const double* __restrict w, double* __restrict in,
                                     size_t n) {
    using detail::Double4;
    Double4 acc[detail::kAccumulators] = {};
    size_t i = 0;
    for (; i + detail::kRound <= n; i += detail::kRound) {
        for (size_t a = 0; a < detail::kAccumulators; ++a) {
            Double4 v, f;
            std::memcpy(&v, y + i + 4 * a, sizeof v);
            std::memcpy(&f, w + i + 4 * a, sizeof f);
            f *= v;
            std::memcpy(in + i + 4 * a, &f, sizeof f);
            acc[a] += v;
        }
    }
    double sum = detail::SumOfLanes(acc);
    for (; i < n; ++i) {
        in[i] = w[i] * y[i];
        sum += y[i];
    }
    return sum;
}

}  // namespace

std::unique_ptr<HannPlan> HannPlan::Make(size_t n) {
    // FFTW counts samples in an int.
    if (n == 0 || n > static_cast<size_t>(std::numeric_limits<int>::max())) return nullptr;
    std::unique_ptr<HannPlan> p(new HannPlan());
    p->n_ = n;
    const size_t bins = n / 2 + 1;
    p->in_ = fftw_alloc_real(n);
    p->out_ = reinterpret_cast<double*>(fftw_alloc_complex(bins));
    p->window_ = fftw_alloc_real(n);
    p->scratch_ = fftw_alloc_real(bins);
    if (!p->in_ || !p->out_ || !p->window_ || !p->scratch_) return nullptr;  // the destructor frees the rest
    // Estimated, not measured: a measured plan of 2048 samples takes a fifth of a
    // second to make and runs no faster on the machines we tried.
    p->plan_ = fftw_plan_dft_r2c_1d(static_cast<int>(n), p->in_, reinterpret_cast<fftw_complex*>(p->out_),
                                    FFTW_ESTIMATE | FFTW_DESTROY_INPUT);
    if (!p->plan_) return nullptr;
    // The periodic (DFT-even) Hann window: its transform is n/2 at bin 0 and -n/4
    // at bins 1 and n-1, nothing else, which the tone search relies on.
    const double step = 2.0 * std::numbers::pi / static_cast<double>(n);
    for (size_t j = 0; j < n; ++j) p->window_[j] = 0.5 - 0.5 * std::cos(step * static_cast<double>(j));
    return p;
}

HannPlan::~HannPlan() {
    if (plan_) fftw_destroy_plan(plan_);
    fftw_free(scratch_);
    fftw_free(window_);
    fftw_free(out_);
    fftw_free(in_);
}

double HannPlan::transform(const double* y) {
    const double sum = WindowAndSum(y, window_, in_, n_);
    fftw_execute(plan_);
    return sum;
}

}  // namespace hm::analysis
