/*
 * Reads fields out of the calibration file's bytes at fixed offsets. The format number picks where
 * the rotation matrix starts. The date is given both as raw text and as numeric fields.
 */
#include "driver/CalFile.h"

#include "driver/DriverText.h"
#include "platform/system/NumberText.h"

namespace hm::driver {
namespace {

int ScanField(std::string_view file, int64_t offset, int64_t length) {
    // At most four characters, so the value always fits an int.
    return static_cast<int>(sys::ScanInt(SubText(file, offset, length)));
}

}  // namespace

double CalFormatNumber(std::string_view file) {
    return sys::ScanDouble(SubText(file, kCalFormatOffset, kCalFormatLength));
}

int64_t CalMatrixOffset(double formatNumber) {
    // Format 2.0 and above puts the matrix at offset 126; for example, 1.5 gives 558.
    return formatNumber >= 2.0 ? kCalMatrixOffsetFormat2 : kCalMatrixOffsetFormat1;
}

CalMatrix CalRotationMatrix(std::string_view file) {
    const std::string_view area = SubText(file, CalMatrixOffset(CalFormatNumber(file)), kCalMatrixLength);
    CalMatrix out;
    // A matrix cut short is never half used: it stays all zero and is marked incomplete.
    if (static_cast<int64_t>(area.size()) < kCalMatrixLength) return out;
    // Entry i fills row i/3, column i%3 from bytes 4i to 4i+3; for example, i = 5 is row 1, column
    // 2, from bytes 20 to 23.
    for (size_t i = 0; i < 9; ++i) out.matrix[i / 3][i % 3] = BigEndianInt32(area.substr(4 * i, 4)) / kCalMatrixScale;
    out.complete = true;
    return out;
}

std::string CalDateText(std::string_view file) { return std::string(SubText(file, kCalDateOffset, kCalDateLength)); }

sys::DateTime CalDateFields(std::string_view file) {
    sys::DateTime d;
    // Each field starts one character past the end of the previous one. Relative to
    // kCalDateOffset: year 0–3, month 5–6, day 8–9, hour 11–12, minute 14–15, second 17–18.
    d.year = ScanField(file, kCalDateOffset, 4);
    d.month = ScanField(file, kCalDateOffset + 5, 2);
    d.day = ScanField(file, kCalDateOffset + 8, 2);
    d.hour = ScanField(file, kCalDateOffset + 11, 2);
    d.minute = ScanField(file, kCalDateOffset + 14, 2);
    d.second = ScanField(file, kCalDateOffset + 17, 2);
    d.fractionalSecond = 0.0;
    return d;
}

}  // namespace hm::driver
