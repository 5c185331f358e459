/*
 * Builds the calibration file answer and the memory catalog answer. CalibrationFileAnswer starts
 * from a zeroed block of 1030 bytes with its "#4" header and fills the reserved tail with a
 * position pattern. It then writes blank-padded text fields and big-endian integer fields at fixed
 * positions. The format number decides which of the two matrix slots holds the configured rotation
 * and which holds the gains.
 */
#include "platform/sim/CalibrationFile.h"

#include "platform/system/NumberText.h"
#include "platform/system/Rounding.h"

namespace hm::sim {

namespace {
constexpr size_t kHeaderLength = 6;  // "#41024"
constexpr size_t kMemorySize = 65536;

// Text longer than the field is cut and shorter text is padded with blanks, so no field ever
// shifts the bytes after it.
void PutText(std::string& answer, size_t position, size_t length, const std::string& text) {
    std::string field = text.substr(0, length);
    field.resize(length, ' ');
    answer.replace(position, length, field);
}

void PutInt32(std::string& answer, size_t position, int32_t value) {
    const auto u = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) answer[position + i] = static_cast<char>((u >> (24 - 8 * i)) & 0xFF);
}

void PutMatrix(std::string& answer, size_t position, const std::array<double, 9>& m) {
    // Each element is scaled by 2147483647 and converted to int32 through sys::ToInteger.
    for (size_t i = 0; i < 9; ++i) PutInt32(answer, position + 4 * i, sys::ToInteger<int32_t>(m[i] * 2147483647.0));
}
}  // namespace

std::string CalibrationFileAnswer(const InstrumentConfig& config) {
    // "#4" plus "1024" is exactly the six header bytes that kHeaderLength counts.
    std::string answer = "#4" + std::to_string(kCalibrationFileLength);
    answer.resize(kHeaderLength + kCalibrationFileLength, '\0');
    // Each reserved byte from 594 on holds the low byte of its own position.
    for (size_t i = 594; i < answer.size(); ++i) answer[i] = static_cast<char>(i & 0xFF);
    PutText(answer, kHeaderLength, kCalibrationFormatPosition - kHeaderLength, "Zorvix calibration " + config.serial);
    PutText(answer, kCalibrationFormatPosition, 32, sys::FormatShortest(config.calibrationFormat));
    PutText(answer, kCalibrationDatePosition, 20, config.calibrationDate);
    PutText(answer, 94, 32, "Probe ZP-3 three-axis Hall");
    const std::array<double, 9> gains{0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5};
    const bool newFormat = config.calibrationFormat >= 2;
    PutMatrix(answer, kCalibrationMatrixPosition, newFormat ? config.rotation : gains);
    PutMatrix(answer, kCalibrationOldMatrixPosition, newFormat ? gains : config.rotation);
    // Ninety-nine int32 starting at 162 fill the bytes up to 557; the first is 1000 and the last
    // is 1686.
    for (size_t i = 0; i < 99; ++i) PutInt32(answer, 162 + 4 * i, static_cast<int32_t>(1000 + 7 * i));
    return answer;
}

std::string MemoryCatalogAnswer() {
    // Used bytes are the file's 1024; free bytes are 65536 minus that, 64512.
    return std::to_string(kCalibrationFileLength) + "," + std::to_string(kMemorySize - kCalibrationFileLength) +
           ",\"cal.dat,BIN," + std::to_string(kCalibrationFileLength) + "\"";
}

}  // namespace hm::sim
