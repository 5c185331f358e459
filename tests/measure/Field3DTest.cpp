// The 3D direction view: the triangle's outline from the field and the
// reference axis, with the run-time's 16-bit arithmetic (ties to even,
// saturation, NaN as 32767, wrap-around), and its drawing into a picture.
#include <gtest/gtest.h>

#include <cmath>

#include "measure/Field3D.h"

namespace hm::measure {
namespace {

// The main screen's geometry: base centre (17, 97), half sizes 17 and 97.
Field3DInputs OnScreen(uint16_t axis, double bx, double by, double bz, double b) {
    return {.dx = 17,
            .FloorHeight2 = 97,
            .dy = 97,
            .FloorWidth2 = 17,
            .Axies3D = axis,
            .Bz = bz,
            .By = by,
            .Bx = bx,
            .B = b};
}

struct OutlineCase {
    const char* name;
    Field3DInputs in;
    Field3DOutline expected;
};

TEST(Field3D, OutlineOfTheField) {
    const OutlineCase cases[] = {
        {"along +Bz", OnScreen(2, 0, 0, 50, 50), {{{0, 97}, {34, 97}, {17, 0}, {0, 97}}}},
        {"along -Bz", OnScreen(2, 0, 0, -50, 50), {{{0, 97}, {34, 97}, {17, 194}, {0, 97}}}},
        {"across Bz: a flat line", OnScreen(2, 50, 0, 0, 50), {{{15, 97}, {19, 97}, {17, 97}, {15, 97}}}},
        {"reference By", OnScreen(1, 30, 40, 0, 50), {{{10, 97}, {24, 97}, {17, 19}, {10, 97}}}},
        {"reference Bx", OnScreen(0, 50, 0, 0, 50), {{{0, 97}, {34, 97}, {17, 0}, {0, 97}}}},
        {"axis 3 works as Bx", OnScreen(3, 50, 0, 0, 50), {{{0, 97}, {34, 97}, {17, 0}, {0, 97}}}},
        {"axis 3 across Bx", OnScreen(3, 0, 50, 0, 50), {{{15, 97}, {19, 97}, {17, 97}, {15, 97}}}},
        // B = 0: NaN everywhere, both half sizes 32767; the right corner wraps to the far left.
        {"no field", OnScreen(2, 0, 0, 0, 0), {{{-32750, 97}, {-32752, 97}, {17, -32670}, {-32750, 97}}}},
    };
    for (const OutlineCase& c : cases) EXPECT_EQ(Field3DPoints(c.in), c.expected) << c.name;
}

TEST(Field3D, HalfWidthsRoundHalfToEven) {
    // Reference Bx, field (sqrt 3, 1, 0) of magnitude 2: transverse 1/2, so c = 0.5.
    struct Case {
        uint32_t width;
        int16_t halfBase;
    } cases[] = {{17, 8}, {19, 10}, {21, 10}, {23, 12}};  // 8.5, 9.5, 10.5, 11.5
    for (const Case& c : cases) {
        const Field3DOutline o = Field3DPoints({.dx = 100,
                                                .FloorHeight2 = 0,
                                                .dy = 50,
                                                .FloorWidth2 = c.width,
                                                .Axies3D = 0,
                                                .Bz = 0.0,
                                                .By = 1.0,
                                                .Bx = std::sqrt(3.0),
                                                .B = 2.0});
        EXPECT_EQ(o[0], (PicturePoint{static_cast<int16_t>(100 - c.halfBase), 50})) << c.width;
        EXPECT_EQ(o[1], (PicturePoint{static_cast<int16_t>(100 + c.halfBase), 50})) << c.width;
        EXPECT_EQ(o[2], (PicturePoint{100, 50})) << c.width;  // H = 0: the apex on the base line
    }
}

TEST(Field3D, DrawsOneFilledBlackPolygon) {
    panel::PictureModel picture;
    picture.polygons.resize(3);  // an earlier drawing is replaced
    const Field3DInputs in = OnScreen(2, 0, 0, 50, 50);
    EXPECT_FALSE(ShowsOutline(picture, Field3DPoints(in)));
    Field3D(in, picture);
    ASSERT_EQ(picture.polygons.size(), 1u);
    const panel::PicturePolygon& p = picture.polygons[0];
    EXPECT_TRUE(p.filled);
    EXPECT_EQ(p.colour, 0u);
    EXPECT_EQ(p.penWidth, 1);
    EXPECT_EQ(p.points, (std::vector<PicturePoint>{{0, 97}, {34, 97}, {17, 0}, {0, 97}}));
    EXPECT_TRUE(ShowsOutline(picture, Field3DPoints(in)));
    EXPECT_FALSE(ShowsOutline(picture, Field3DPoints(OnScreen(2, 0, 0, -50, 50))));
}

}  // namespace
}  // namespace hm::measure
