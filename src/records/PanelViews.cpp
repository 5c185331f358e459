/*
 * Finds a ring's selected item by truncating its numeric value to an index, so 1.7 gives item 1,
 * and an index of -1 or of 2 with two items gives "".
 */
#include "records/PanelViews.h"

namespace hm::records {

std::string_view SelectedItem(const panel::Panel& p, std::string_view ring) {
    const panel::Control& c = p.control(ring);
    const double index = panel::NumericOf(c.value);
    if (index >= 0.0 && index < static_cast<double>(c.items.size())) return c.items[static_cast<size_t>(index)];
    return {};
}

}  // namespace hm::records
