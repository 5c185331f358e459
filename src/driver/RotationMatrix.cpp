/*
 * Multiplies the rotation matrix with three sample arrays. Arrays of equal length go straight to
 * the block rotation; otherwise each is first padded with zeros to the longest one's length.
 */
#include "driver/RotationMatrix.h"

#include <algorithm>

namespace hm::driver {

RotatedSamples RotateSamples(const RotationMatrix& m, const std::vector<double>& bx, const std::vector<double>& by,
                             const std::vector<double>& bz) {
    // For example, lengths 4, 4 and 2 give n = 4, and Z's last two samples are rotated as 0.
    const size_t n = std::max({bx.size(), by.size(), bz.size()});
    RotatedSamples out;
    out.bx.resize(n);
    out.by.resize(n);
    out.bz.resize(n);
    // The outputs are sized to n beforehand because the block rotation writes into them.
    if (bx.size() == n && by.size() == n && bz.size() == n) {
        analysis::RotateBlock(m, bx, by, bz, out.bx, out.by, out.bz);
        return out;
    }
    // Arrays of different lengths (only from a malformed answer): the missing
    // samples count as 0.
    const auto extended = [n](const std::vector<double>& v) {
        std::vector<double> e(n, 0.0);
        std::copy(v.begin(), v.end(), e.begin());
        return e;
    };
    analysis::RotateBlock(m, extended(bx), extended(by), extended(bz), out.bx, out.by, out.bz);
    return out;
}

}  // namespace hm::driver
