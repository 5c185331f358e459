#pragma once
// The probe's calibration file "cal.dat" as the instrument's memory holds it,
// and the definite-length block ("#41024" + 1024 bytes) that answers
// :MMEM:DATA? "cal.dat". Positions below count from the first byte of that
// answer, as the application reads them:
//    6..41   title and serial number, text
//   42..73   format number, decimal text padded with blanks
//   74..92   calibration date "YYYY-MM-DD hh:mm:ss"
//   94..125  probe description, text
//  126..161  rotation matrix (format 2 or more) or the factory gains (format below 2)
//  162..557  temperature coefficients
//  558..593  rotation matrix (format below 2) or the factory gains (format 2 or more)
//  594..1029 reserved bytes
// The matrix is nine big-endian int32, element x 2147483647, row by row; the
// gains are nine int32 of 0.5, so a reader that looks in the wrong place gets a
// visibly wrong matrix.
#include <string>

#include "platform/sim/InstrumentConfig.h"

namespace hm::sim {

inline constexpr size_t kCalibrationFileLength = 1024;
inline constexpr size_t kCalibrationFormatPosition = 42;
inline constexpr size_t kCalibrationDatePosition = 74;
inline constexpr size_t kCalibrationMatrixPosition = 126;     // format 2 and later
inline constexpr size_t kCalibrationOldMatrixPosition = 558;  // format below 2

std::string CalibrationFileAnswer(const InstrumentConfig& config);
// The catalog answer of :MMEM?: used bytes, free bytes, one entry per file.
std::string MemoryCatalogAnswer();

}  // namespace hm::sim
