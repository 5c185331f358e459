#pragma once
// The display and recording settings record and the alarm settings record, with
// the defaults the main panel holds before the settings are read.
#include <array>
#include <cstdint>
#include <string>

namespace hm::config {

// Display types: the items of "Display Type Num" and "Display Type Plot".
enum class DisplayType : uint16_t { Raw = 0, sDev = 1, PP = 2, FFT = 3, FFTX = 4, FFTY = 5, FFTZ = 6 };
// The quantity an alarm group watches.
enum class AlarmChannel : uint16_t { OFF = 0, B = 1, Bx = 2, By = 3, Bz = 4 };

// The texts of the enumerated elements' values, index by index: what their
// rings show.
inline constexpr std::array<const char*, 7> kDisplayTypeItems = {"Raw",   "sDev",  "P-P",  "FFT",
                                                                 "FFT X", "FFT Y", "FFT Z"};
inline constexpr std::array<const char*, 3> kRefAxis3DItems = {"Bx", "By", "Bz"};
inline constexpr std::array<const char*, 5> kAlarmChannelItems = {"OFF", "B", "Bx", "By", "Bz"};
inline constexpr std::array<const char*, 5> kPlaybackDelayItems = {"0 s", "0.1 s", "1 s", "3 s", "Hold"};

struct UIFConfig {
    uint16_t DisplayType = 0;
    uint16_t RefAxis3D = 2;  // 0 Bx, 1 By, 2 Bz
    bool BPlotEnable = true;
    bool BxPlotEnable = true;
    bool ByPlotEnable = true;
    bool BzPlotEnable = true;
    std::string RecordFilePath;
    std::string RecordComment;
    std::string SerialNumber;
    uint8_t PlaybackDelay = 4;  // 0 "0 s", 1 "0.1 s", 2 "1 s", 3 "3 s", 4 "Hold"

    bool operator==(const UIFConfig&) const = default;
};

struct AlarmConfig {
    bool Audio = true;
    uint16_t AlarmRaw = 0;
    double MaxRaw = 0.0;  // microtesla
    double MinRaw = 20000.0;
    uint16_t AlarmSDev = 0;
    double MaxSDev = 0.0;
    double MinSDev = 20000.0;
    uint16_t AlarmPP = 0;
    double MaxPP = 0.0;
    double MinPP = 20000.0;

    bool operator==(const AlarmConfig&) const = default;
};

}  // namespace hm::config
