#pragma once
// The instrument configuration record, in its stored field order.
#include <cstdint>
#include <optional>

namespace hm::config {

// The trigger source, numbered as the record stores it (`TrigSource`) and as
// the driver sends it.
enum class TrigSource : uint16_t { IMMediate = 0, TIMer = 1, BUS = 2 };
enum class Compression : uint16_t { OneToOne = 0, OneToTwo = 1, OneToFour = 2 };

struct ZorvixConfig {
    uint8_t Units = 0;   // index into the instrument's units followed by "ADC"
    uint16_t Range = 0;  // index into the range texts, 0 "Auto"
    uint16_t AvgCount = 10;
    uint16_t TrigSource = 1;      // 0 "IMMediate", 1 "TIMer", 2 "BUS"
    double TrigPeriod = 0.01;     // seconds between samples
    uint16_t TrigCount = 10;      // samples per block
    uint32_t TrigTimeout = 5000;  // milliseconds
    bool TrigContinuous = true;
    uint16_t Compression = 0;  // 0 "1:1", 1 "1:2", 2 "1:4"

    bool operator==(const ZorvixConfig&) const = default;
};

// The stored number of a source, and the source a stored number stands for
// (nullopt for a number beyond "BUS", which a damaged settings file can hold).
constexpr uint16_t Stored(TrigSource source) { return static_cast<uint16_t>(source); }
constexpr std::optional<TrigSource> TrigSourceOf(uint16_t stored) {
    for (TrigSource s : {TrigSource::IMMediate, TrigSource::TIMer, TrigSource::BUS})
        if (Stored(s) == stored) return s;
    return std::nullopt;
}
// Whether a stored source is `source`.
constexpr bool IsTrigSource(uint16_t stored, TrigSource source) { return stored == Stored(source); }

// Limits that the record's element controls declare.
inline constexpr double kTrigPeriodMin = 0.000488;
inline constexpr double kTrigPeriodMax = 2.79;
inline constexpr uint16_t kTrigCountMin = 1;
inline constexpr uint16_t kTrigCountMax = 4096;  // the setup dialog's largest block

}  // namespace hm::config
