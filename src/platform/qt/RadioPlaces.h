#pragma once
// Where a group of radio buttons (an enumeration with radio dots) draws its
// items, worked out without Qt: each item's dot, and the box its text is
// right-aligned in, ending just left of the dot.
#include <vector>

#include "platform/panel/Control.h"

namespace hm::qt {

// Panel pixels between a text's right end and its dot.
inline constexpr int kRadioTextGap = 3;

struct RadioPlace {
    panel::Rect dot;   // relative to the control's top left corner
    panel::Rect text;  // the same; the text is right-aligned and centred on the dot's height
    bool operator==(const RadioPlace&) const = default;
};

// One place per item that has a dot, in item order. A text box reaches left
// to the nearest dot on its row (a dot whose height overlaps its own), else to
// the control's left edge; it is as high as the control's font needs, centred
// on its dot.
std::vector<RadioPlace> RadioPlacesOf(const panel::Control& c);

}  // namespace hm::qt
