/*
 * Tells which control kinds take user input, and which item text a ring's numeric value selects.
 */
#include "platform/panel/Control.h"

namespace hm::panel {

bool IsUserInput(Kind kind) {
    switch (kind) {
        case Kind::NumericInput:
        case Kind::StringInput:
        case Kind::Button:
        case Kind::CheckBox:
        case Kind::TextRing:
        case Kind::Enumeration:
        case Kind::Slide:
        case Kind::TabControl: return true;
        default: return false;
    }
}

std::string Control::itemText() const {
    double index = NumericOf(value);
    // An index below 0 or past the items gives "". A fractional index is truncated, so 1.7 selects
    // item 1.
    if (index < 0 || index >= static_cast<double>(items.size())) return {};
    return items[static_cast<size_t>(index)];
}

}  // namespace hm::panel
