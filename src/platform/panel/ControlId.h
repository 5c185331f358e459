#pragma once
// Typed handle of a control: the label and the value type, declared once per
// panel, so that code that reads or writes a control names both together.
#include <string_view>

namespace hm::panel {

template <class T>
struct ControlId {
    using Type = T;
    std::string_view label;
    constexpr explicit ControlId(std::string_view l) : label(l) {}
};

}  // namespace hm::panel
