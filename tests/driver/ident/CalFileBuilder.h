#pragma once
// "cal.dat" answers laid out at the offsets the driver reads: format number at
// 42, date at 74, matrix at 126 (format 2 and up) or 558 (below 2).
#include <array>
#include <cstdint>
#include <string>

namespace hm::driver::testing {

using StoredMatrix = std::array<int32_t, 9>;  // row by row, element x 2147483647

inline constexpr StoredMatrix kStoredIdentity{2147483647, 0, 0, 0, 2147483647, 0, 0, 0, 2147483647};

inline void PutAt(std::string& s, size_t offset, const std::string& bytes) {
    if (s.size() < offset + bytes.size()) s.resize(offset + bytes.size(), '\0');
    s.replace(offset, bytes.size(), bytes);
}

inline std::string BigEndian(const StoredMatrix& m) {
    std::string out;
    for (int32_t v : m)
        for (int shift = 24; shift >= 0; shift -= 8)
            out.push_back(static_cast<char>((static_cast<uint32_t>(v) >> shift) & 0xFF));
    return out;
}

// A definite-length block "#41000" + 1000 bytes of content.
inline std::string CalFile(const std::string& format, const std::string& date, const StoredMatrix& matrix,
                           size_t matrixOffset) {
    std::string s = "#41000" + std::string(1000, '\0');
    PutAt(s, 42, format);
    PutAt(s, 74, date);
    PutAt(s, matrixOffset, BigEndian(matrix));
    return s;
}

}  // namespace hm::driver::testing
