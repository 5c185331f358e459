#pragma once
// What a simulated Zorvix is: its identity (serial number, USB board number,
// firmware), its calibration file's contents and the field its probe sees.
// Tests change these before plugging an instrument in.
#include <array>
#include <cstdint>
#include <string>

namespace hm::sim {

// The field at the probe, in microtesla, in the room's axes.
struct ProbeField {
    std::array<double, 3> staticField{1200.0, -350.0, 2800.0};  // a probe near a magnet
    double toneFrequencyHz = 3.0;
    double toneAmplitude = 25.0;                   // 0: no tone
    int toneAxis = 2;                              // 0 X, 1 Y, 2 Z
    double noiseRms = 2.0;                         // white noise per reading; averaging divides it by sqrt(count)
    std::array<double, 3> offset{6.0, -4.0, 3.0};  // the probe's own offset, nulled by :CAL:INIT
    double temperatureC = 25.0;
    uint64_t noiseSeed = 1;
};

// A rotation of a few tenths of a degree about each axis, row by row: the
// probe's axes as a real probe's calibration records them.
std::array<double, 9> NearIdentityRotation();

struct InstrumentConfig {
    std::string serial = "0A5C0123";                          // upper-case hexadecimal digits
    int board = 0;                                            // the USB board number in the resource name
    std::string firmware = "4.2";                             // the number after "fw" in the identification
    std::string calibrationDate = "2025-11-03 14:25:00";      // "YYYY-MM-DD hh:mm:ss"
    double calibrationFormat = 2;                             // below 2 the matrix sits at the old place of "cal.dat"
    std::array<double, 9> rotation = NearIdentityRotation();  // the matrix stored in "cal.dat"
    int64_t timeCounterAtPowerOnNs = 0;                       // the 64-bit time counter's value when plugged in
    ProbeField field;
};

// "USB<board>::0x2E8D::0x0A5C::<serial>::INSTR"
std::string ResourceName(const InstrumentConfig& config);

}  // namespace hm::sim
