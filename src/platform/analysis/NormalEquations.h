#pragma once
// The normal equations of a least-squares fit with up to three linear unknowns,
// solved by the Cholesky factor of their Gram matrix.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace hm::analysis::detail {

class NormalEquations {
  public:
    static constexpr size_t kMaxUnknowns = 3;
    using Matrix = std::array<std::array<double, kMaxUnknowns>, kMaxUnknowns>;

    // Factors the first `count` rows and columns of `gram` (its lower triangle is
    // read). False when a column lies so nearly in the span of the ones before it,
    // or is so small beside the largest, that the part of it outside their span,
    // squared, is below `dependent` times the largest squared column.
    bool factor(const Matrix& gram, size_t count, double dependent) {
        count_ = count;
        double largest = 0.0;
        for (size_t i = 0; i < count; ++i) largest = std::max(largest, gram[i][i]);
        for (size_t i = 0; i < count; ++i) {
            for (size_t j = 0; j <= i; ++j) {
                double v = gram[i][j];
                for (size_t k = 0; k < j; ++k) v -= l_[i][k] * l_[j][k];
                if (i == j) {
                    if (!(v > dependent * largest)) return false;
                    l_[i][i] = std::sqrt(v);
                } else {
                    l_[i][j] = v / l_[j][j];
                }
            }
        }
        return true;
    }

    // x := G^-1 x.
    void solve(double* x) const {
        for (size_t i = 0; i < count_; ++i) {
            for (size_t k = 0; k < i; ++k) x[i] -= l_[i][k] * x[k];
            x[i] /= l_[i][i];
        }
        for (size_t i = count_; i-- > 0;) {
            for (size_t k = i + 1; k < count_; ++k) x[i] -= l_[k][i] * x[k];
            x[i] /= l_[i][i];
        }
    }

    // The part of a further column outside the span of the factored ones, squared:
    // `norm` is its squared length, `products` its products with the columns
    // (overwritten with its coefficients on them).
    double remainder(double norm, double* products) const {
        std::array<double, kMaxUnknowns> own{};
        std::copy(products, products + count_, own.begin());
        solve(products);
        for (size_t j = 0; j < count_; ++j) norm -= own[j] * products[j];
        return norm;
    }

  private:
    size_t count_ = 0;
    Matrix l_{};
};

// The end of one Gauss-Newton step in a frequency f (in bins) whose other
// unknowns are linear and solved at every f.
enum class FrequencyStep { Settled, Moved, Failed };

// A step in f below this (bins) ends a fit that measures a tone.
inline constexpr double kSettledWithin = 1e-10;

// `own` is the squared length of the model's derivative in f outside the span of
// the linear unknowns' columns at f (NormalEquations::remainder), `along` its
// whole squared length, `against` its product with the residual. Settled: the
// step is below `settled` bins, f stays. Moved: f took the step, at most half a
// bin, inside lo..hi. Failed: the columns can follow the derivative (nothing
// tells f apart), the step is not finite, or f sits at the edge of lo..hi it is
// pushed against (the fit has left the range).
inline FrequencyStep StepFrequency(double own, double along, double against, double lo, double hi, double settled,
                                   double& f) {
    // A tone a tenth of a bin from DC or from half the sampling rate leaves its
    // derivative a part of about 1e-6.
    constexpr double kDependent = 1e-9;
    if (!(along > 0.0) || !(own > kDependent * along)) return FrequencyStep::Failed;
    const double move = against / own;
    if (!std::isfinite(move)) return FrequencyStep::Failed;
    if (std::fabs(move) < settled) return FrequencyStep::Settled;
    const double next = std::clamp(f + std::clamp(move, -0.5, 0.5), lo, hi);
    if (next == f) return FrequencyStep::Failed;
    f = next;
    return FrequencyStep::Moved;
}

}  // namespace hm::analysis::detail
