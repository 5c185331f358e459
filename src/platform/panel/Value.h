#pragma once
// The value a control holds. Records are held whole, by value, behind RecordValue;
// every other value type the panels use is a direct alternative.
#include <any>
#include <cstdint>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/system/ErrorRecord.h"
#include "platform/system/TimeStamp.h"

namespace hm::panel {

struct RecordValue {
    std::any value;
};

using Value =
    std::variant<std::monostate, bool, uint8_t, int16_t, uint16_t, int32_t, uint32_t, double, std::string,
                 std::vector<double>, std::vector<std::string>, sys::TimeStamp, sys::ErrorRecord, RecordValue>;

template <class T, class V>
struct IsAlternative;
template <class T, class... Ts>
struct IsAlternative<T, std::variant<Ts...>> : std::bool_constant<(std::is_same_v<T, Ts> || ...)> {};

template <class T>
inline constexpr bool kIsDirectValue = IsAlternative<T, Value>::value && !std::is_same_v<T, RecordValue>;

template <class T>
Value ToValue(const T& v) {
    if constexpr (kIsDirectValue<T>)
        return Value{v};
    else
        return Value{RecordValue{std::any(v)}};
}

// nullptr when the value does not hold a T.
template <class T>
const T* ValueAs(const Value& v) {
    if constexpr (kIsDirectValue<T>) {
        return std::get_if<T>(&v);
    } else {
        const auto* r = std::get_if<RecordValue>(&v);
        return r ? std::any_cast<T>(&r->value) : nullptr;
    }
}

// The value as a double for numeric and Boolean alternatives; 0 for the rest.
double NumericOf(const Value& v);
// The same number stored in the numeric alternative that `like` holds
// (rounded half to even and saturated for integer types); `like` unchanged
// when it is not numeric.
Value NumericLike(const Value& like, double number);

}  // namespace hm::panel
