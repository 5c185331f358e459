#pragma once
// Reads of main-panel values without copying them: the block's arrays and the
// texts a block is recorded or replayed with are read where they lie, so that
// the per-block path does not allocate.
#include <string_view>

#include "platform/panel/Panel.h"

namespace hm::records {

// The value of control `id` where the panel holds it; `fallback` when the
// control holds another type (the panel reports that as an internal failure on
// its own reads and writes).
template <class T>
const T& ValueView(const panel::Panel& p, const panel::ControlId<T>& id, const T& fallback) {
    const T* v = panel::ValueAs<T>(p.value(id.label));
    return v != nullptr ? *v : fallback;
}

// The text of a ring's selected item; "" when its value lies beyond the items.
std::string_view SelectedItem(const panel::Panel& p, std::string_view ring);

}  // namespace hm::records
