#pragma once
// The 3D direction view: a filled black triangle whose apex moves up or down
// with the part of the field along a reference axis and whose base narrows as
// the part across it grows. Integer arithmetic as the panel run-time does it:
// doubles become 16-bit values by rounding half to even and saturating (NaN
// gives 32767), and sums of 16-bit values wrap around.
#include <array>
#include <cstdint>

#include "platform/panel/Charts.h"

namespace hm::measure {

struct Field3DInputs {
    int16_t dx = 0;             // x of the base centre, pixels
    uint32_t FloorHeight2 = 0;  // half height H of the drawing, pixels
    int16_t dy = 0;             // y of the base line, pixels
    uint32_t FloorWidth2 = 0;   // half width W of the drawing, pixels
    uint16_t Axies3D = 0;       // reference axis: 0 Bx, 1 By, 2 Bz (anything else: Bx)
    double Bz = 0.0, By = 0.0, Bx = 0.0, B = 0.0;
};

using PicturePoint = std::pair<int16_t, int16_t>;
// Left, right, apex, left: the outline, closed by repeating its first point.
using Field3DOutline = std::array<PicturePoint, 4>;

Field3DOutline Field3DPoints(const Field3DInputs& in);

// Draws the triangle into `direction` as its only drawing: one filled black
// polygon with a 1-pixel pen. The picture's storage is reused, so redrawing
// allocates nothing once it has held one outline.
void Field3D(const Field3DInputs& in, panel::PictureModel& direction);

// Whether `picture` already shows exactly this outline (then a redraw changes nothing).
bool ShowsOutline(const panel::PictureModel& picture, const Field3DOutline& outline);

}  // namespace hm::measure
