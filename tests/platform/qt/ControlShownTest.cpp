// What a widget shows, worked out without Qt: every kind has its adapter, a
// value shown as NaN stays the same value, a ring beyond its items shows none,
// and a number box takes its limits from the data range or its value's type.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/qt/ControlAdapter.h"
#include "platform/qt/ControlShown.h"

namespace hm::qt {
namespace {

using panel::Kind;

TEST(ControlShown, EveryKindHasAnAdapter) {
    for (int k = 0; k <= static_cast<int>(Kind::Decoration); ++k)
        EXPECT_NE(FindAdapter(static_cast<Kind>(k)), nullptr) << "kind " << k;
}

TEST(ControlShown, ValuesShownCompareAsTheyLook) {
    panel::Control c;
    c.value = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(ShownAsNumber(c), ShownAsNumber(c)) << "NaN is shown as NaN every time";
    panel::Control other = c;
    other.value = 0.0;
    EXPECT_NE(ShownAsNumber(c), ShownAsNumber(other));

    // A switch shows on or off: another true value is no change.
    panel::Control lamp;
    lamp.value = uint16_t{1};
    panel::Control lamp2 = lamp;
    lamp2.value = uint16_t{7};
    EXPECT_EQ(ShownAsSwitch(lamp), ShownAsSwitch(lamp2));
    lamp2.onColour = 0x00FF00;
    EXPECT_NE(ShownAsSwitch(lamp), ShownAsSwitch(lamp2));
}

TEST(ControlShown, ARingShowsTheItemOfItsValueOrNone) {
    const struct {
        double value;
        size_t items;
        double shown;
    } cases[] = {{0, 3, 0}, {2, 3, 2}, {3, 3, -1}, {-1, 3, -1}, {0, 0, -1}};
    for (const auto& k : cases) {
        panel::Control c;
        c.value = k.value;
        c.items.assign(k.items, "item");
        EXPECT_EQ(ShownAsRingIndex(c).number, k.shown) << k.value << " of " << k.items;
    }
}

TEST(ControlShown, ANumberBoxTakesItsLimitsFromTheDataRangeElseFromItsType) {
    const double big = std::numeric_limits<double>::max();
    const struct {
        panel::Value value;
        std::optional<panel::DataRange> range;
        int decimals;
        NumberLimits limits;
    } cases[] = {
        {0.0, std::nullopt, -1, {-big, big, 1.0, 9}},
        {uint16_t{0}, std::nullopt, 0, {0.0, 65535.0, 1.0, 0}},
        {int16_t{0}, std::nullopt, 2, {-32768.0, 32767.0, 1.0, 2}},
        {0.0, panel::DataRange{0.000488, 2.79, 0.001}, 3, {0.000488, 2.79, 0.001, 3}},
        {uint16_t{0}, panel::DataRange{1, 2048, 0}, -1, {1.0, 2048.0, 1.0, 9}},
        {uint16_t{0}, panel::DataRange{5, 5, 1}, 0, {0.0, 65535.0, 1.0, 0}},  // an empty range is no range
    };
    for (const auto& k : cases) {
        panel::Control c;
        c.value = k.value;
        c.dataRange = k.range;
        c.decimals = k.decimals;
        EXPECT_EQ(NumberLimitsOf(c), k.limits) << "value type " << k.value.index();
    }
}

TEST(ControlShown, ALookDiffersWhenAnyPartOfItChanges) {
    panel::Control c;
    c.value = 1.0;
    const LookShown look = LookOf(c);
    c.value = 2.0;
    c.revision = 9;
    EXPECT_EQ(LookOf(c), look) << "value and revision are no part of the look";
    c.textColour = panel::kRed;
    EXPECT_NE(LookOf(c), look);
    c = panel::Control{};
    c.value = 1.0;
    c.items = {"a"};
    EXPECT_NE(LookOf(c), look);
    c.items.clear();
    c.value = uint16_t{1};
    EXPECT_NE(LookOf(c), look) << "a number box's limits follow its value's type";
}

}  // namespace
}  // namespace hm::qt
