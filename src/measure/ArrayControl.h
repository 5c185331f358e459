#pragma once
// Writing an array control in place, so that the per-block path keeps the
// arrays' capacity instead of building a new array value for every block.
#include <vector>

#include "platform/panel/Panel.h"

namespace hm::measure {

// The array an array control holds, to be written in place; the control counts
// as changed. A missing control is reported by the run-time; a scratch array
// stands in for it then.
inline std::vector<double>& ArrayInPlace(panel::Panel& panel, const panel::ControlId<std::vector<double>>& id) {
    panel::Control& c = panel.edit(id.label);
    if (auto* v = std::get_if<std::vector<double>>(&c.value)) return *v;
    c.value = std::vector<double>{};
    return std::get<std::vector<double>>(c.value);
}

}  // namespace hm::measure
