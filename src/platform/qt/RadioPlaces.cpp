/*
 * Panel-pixel layout of radio items. For each item that has a dot, the dot is made relative to the
 * control. The text box's left edge is found by scanning every dot for those on the same row that
 * end left of this one.
 */
#include "platform/qt/RadioPlaces.h"

#include <algorithm>

namespace hm::qt {

namespace {

// Rows count as shared only when the vertical spans overlap; dots that merely touch edges do not.
bool SameRow(const panel::Rect& a, const panel::Rect& b) { return a.y < b.y + b.height && b.y < a.y + a.height; }

}  // namespace

std::vector<RadioPlace> RadioPlacesOf(const panel::Control& c) {
    const size_t n = std::min(c.items.size(), c.radioDots.size());
    // Example: an 8-point font gives a text box 12 high; a point size of 0 or less still gives 5.
    const int textHeight = std::max(c.font.pointSize, 1) + 4;
    std::vector<RadioPlace> places;
    places.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        const panel::Rect& dot = c.radioDots[i];
        int left = c.rect.x;
        for (const panel::Rect& other : c.radioDots)
            if (&other != &dot && SameRow(other, dot) && other.x + other.width <= dot.x)
                left = std::max(left, other.x + other.width + kRadioTextGap);
        const int right = dot.x - kRadioTextGap;
        // Example: a dot at y 100 and 9 high, with a text height of 12, gives a top of 104 - 6 =
        // 98.
        const int top = dot.y + dot.height / 2 - textHeight / 2;
        RadioPlace p;
        p.dot = {dot.x - c.rect.x, dot.y - c.rect.y, dot.width, dot.height};
        // When the neighbouring dot is nearer than two gaps, the width clamps to 0 rather than
        // going negative.
        p.text = {left - c.rect.x, top - c.rect.y, std::max(0, right - left), textHeight};
        places.push_back(p);
    }
    return places;
}

}  // namespace hm::qt
