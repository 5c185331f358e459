#pragma once
// The fields of the probe's calibration file "cal.dat" as the instrument sends
// it; positions count from the first byte of the answer. Every field is cut out
// clamped to the answer, so a short answer gives short or empty fields.
#include <cstdint>
#include <string>
#include <string_view>

#include "driver/RotationMatrix.h"
#include "platform/system/TimeStamp.h"

namespace hm::driver {

inline constexpr int64_t kCalFormatOffset = 42;
inline constexpr int64_t kCalFormatLength = 32;
inline constexpr int64_t kCalDateOffset = 74;
inline constexpr int64_t kCalDateLength = 10;
inline constexpr int64_t kCalMatrixOffsetFormat2 = 126;  // format number 2 or more
inline constexpr int64_t kCalMatrixOffsetFormat1 = 558;  // format number below 2
inline constexpr int64_t kCalMatrixLength = 36;          // nine big-endian int32
inline constexpr double kCalMatrixScale = 2147483647.0;

// Error code of the driver's own check of "cal.dat".
inline constexpr int32_t kErrorCalFileTooShort = 5201;  // answer ends before the matrix

inline constexpr char kCalFileName[] = "cal.dat";

// The format number (a decimal number that may carry a fraction; 0 when none).
double CalFormatNumber(std::string_view file);
// Where the matrix starts for that format number.
int64_t CalMatrixOffset(double formatNumber);

struct CalMatrix {
    RotationMatrix matrix{};  // all zero unless complete
    bool complete = false;    // the answer holds the whole matrix area
};
// Nine big-endian signed 32-bit integers / 2147483647, row by row.
CalMatrix CalRotationMatrix(std::string_view file);

// The 10 characters of the date, unchanged.
std::string CalDateText(std::string_view file);
// Year, month, day, hour, minute and second read as decimal integers (0 when a
// field does not begin with a number).
sys::DateTime CalDateFields(std::string_view file);

}  // namespace hm::driver
