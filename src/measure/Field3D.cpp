/*
 * Builds the direction view's triangle and writes it into a picture as a single filled black
 * polygon. Field3DPoints divides the field into a part along the reference axis and a part across
 * it, each as a fraction of B. It scales those fractions by the half height and half width into
 * pixel offsets from the base centre (dx, dy). Field3D stores that outline in the picture, and
 * ShowsOutline compares a picture against a given outline.
 */
#include "measure/Field3D.h"

#include <algorithm>
#include <cmath>

#include "platform/panel/Control.h"
#include "platform/system/Rounding.h"
#include "platform/system/TolerantCompare.h"

namespace hm::measure {

namespace {

// Keeps the base at least a tenth of the half width, even when the field lies almost wholly across
// the reference axis.
constexpr double kNarrowest = 0.1;
constexpr double kWidest = 1.0;

// Sums and differences of 16-bit values wrap around (two's complement).
int16_t Wrap(int32_t v) { return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(v))); }

// The width factor 1 - transverse limited to 0.1 .. 1.0; NaN stays NaN.
double WidthFactor(double transverse) {
    // Example: transverse 0.95 gives 0.05, which is raised to 0.1; transverse 0 gives 1.0.
    double c = 1.0 - transverse;
    if (sys::TolerantLess(c, kNarrowest)) c = kNarrowest;
    if (sys::TolerantGreater(c, kWidest)) c = kWidest;
    return c;
}

}  // namespace

Field3DOutline Field3DPoints(const Field3DInputs& in) {
    double axial = 0.0, transverse = 0.0;
    switch (in.Axies3D) {
        case 1:
            axial = in.By / in.B;
            transverse = std::sqrt(in.Bx * in.Bx + in.Bz * in.Bz) / in.B;
            break;
        case 2:
            axial = in.Bz / in.B;
            transverse = std::sqrt(in.Bx * in.Bx + in.By * in.By) / in.B;
            break;
        default:
            axial = in.Bx / in.B;
            transverse = std::sqrt(in.By * in.By + in.Bz * in.Bz) / in.B;
            break;
    }
    // Example: axial 0.5 with FloorHeight2 40 gives ly 20, so with dy 100 the apex y is 80.
    const int16_t ly = sys::ToInteger<int16_t>(axial * static_cast<double>(in.FloorHeight2));
    // Example: transverse 0.6 gives factor 0.4, which with FloorWidth2 50 gives lx 20; with dx 100
    // the base runs from x 80 to x 120.
    const int16_t lx = sys::ToInteger<int16_t>(WidthFactor(transverse) * static_cast<double>(in.FloorWidth2));
    const PicturePoint apex{in.dx, Wrap(int32_t{in.dy} - ly)};
    const PicturePoint left{Wrap(int32_t{in.dx} - lx), in.dy};
    const PicturePoint right{Wrap(int32_t{in.dx} + lx), in.dy};
    return {left, right, apex, left};
}

bool ShowsOutline(const panel::PictureModel& picture, const Field3DOutline& outline) {
    // A picture with extra or missing polygons counts as a different drawing.
    if (picture.polygons.size() != 1) return false;
    const panel::PicturePolygon& p = picture.polygons.front();
    return p.filled && p.colour == panel::kBlack && p.penWidth == 1 &&
           std::equal(p.points.begin(), p.points.end(), outline.begin(), outline.end());
}

void Field3D(const Field3DInputs& in, panel::PictureModel& direction) {
    const Field3DOutline outline = Field3DPoints(in);
    // Draw Multiple Lines onto an empty picture: one polygon, filled, black, 1-pixel pen.
    direction.polygons.resize(1);
    panel::PicturePolygon& p = direction.polygons.front();
    p.points.assign(outline.begin(), outline.end());
    p.filled = true;
    p.colour = panel::kBlack;
    p.penWidth = 1;
}

}  // namespace hm::measure
