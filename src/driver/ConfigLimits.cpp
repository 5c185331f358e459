#include "driver/ConfigLimits.h"

#include <cmath>

#include "platform/system/NumberText.h"

namespace hm::config {

namespace {
constexpr int kPeriodDecimals = 4;

std::string Range(const std::string& low, const std::string& high) { return low + " to " + high; }
}  // namespace

std::string PeriodText(double seconds) { return sys::FormatScientific(seconds, kPeriodDecimals); }

std::optional<RefusedValue> AvgCountRefusal(uint16_t count) {
    if (count >= kAvgCountMin && count <= kAvgCountMax) return std::nullopt;
    return RefusedValue{"Averaging", sys::FormatInt(count),
                        Range(sys::FormatInt(kAvgCountMin), sys::FormatInt(kAvgCountMax))};
}

std::optional<RefusedValue> TrigCountRefusal(uint16_t count) {
    if (count >= kTrigCountMin && count <= kTrigCountMax) return std::nullopt;
    return RefusedValue{"Size", sys::FormatInt(count),
                        Range(sys::FormatInt(kTrigCountMin), sys::FormatInt(kTrigCountMax))};
}

std::optional<RefusedValue> TrigPeriodRefusal(double seconds) {
    // nearbyint: the nearest whole tick, ties to even, as the dialog rounds a period.
    if (std::isfinite(seconds) && seconds <= kTrigPeriodLongest && std::nearbyint(seconds * kTriggerClockHz) >= 1.0)
        return std::nullopt;
    return RefusedValue{"Period (s)", PeriodText(seconds),
                        Range(PeriodText(kTrigPeriodShortest), PeriodText(kTrigPeriodLongest))};
}

std::vector<RefusedValue> RefusedValues(const ZorvixConfig& record) {
    std::vector<RefusedValue> out;
    for (std::optional<RefusedValue> r :
         {AvgCountRefusal(record.AvgCount), TrigCountRefusal(record.TrigCount), TrigPeriodRefusal(record.TrigPeriod)})
        if (r) out.push_back(std::move(*r));
    return out;
}

std::string RefusalText(const std::vector<RefusedValue>& refused) {
    std::string text;
    for (const RefusedValue& r : refused) {
        if (!text.empty()) text += '\n';
        // Short lines: the box may stand on a screen 240 pixels wide.
        text += r.label + " " + r.value + "\nis refused by the probe:\nit takes " + r.limits + ".";
    }
    return text;
}

}  // namespace hm::config
