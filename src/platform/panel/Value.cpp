/*
 * Converts between a Value and a double for the numeric alternatives, bool included, giving 0 or
 * returning the value unchanged for every other alternative.
 */
#include "platform/panel/Value.h"

#include "platform/system/Rounding.h"

namespace hm::panel {

double NumericOf(const Value& v) {
    return std::visit(
        [](const auto& x) -> double {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_arithmetic_v<T>)
                return static_cast<double>(x);
            else
                return 0.0;
        },
        v);
}

Value NumericLike(const Value& like, double number) {
    return std::visit(
        [&](const auto& x) -> Value {
            using T = std::decay_t<decltype(x)>;
            // bool is tested first because it is also an integral type and would otherwise go
            // through ToInteger.
            if constexpr (std::is_same_v<T, bool>)
                return Value{number != 0.0};
            else if constexpr (std::is_same_v<T, double>)
                return Value{number};
            else if constexpr (std::is_integral_v<T>)
                return Value{sys::ToInteger<T>(number)};
            else
                return like;
        },
        like);
}

}  // namespace hm::panel
