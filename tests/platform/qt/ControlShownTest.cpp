// What a widget shows, worked out without Qt: every kind has its adapter, a
// value shown as NaN stays the same value, a ring beyond its items shows none,
// and a number box takes its limits from the data range or its value's type.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/qt/ControlAdapter.h"
#include "platform/qt/ControlShown.h"
#include "platform/qt/RadioPlaces.h"

namespace hm::qt {
namespace {

using panel::Kind;

TEST(ControlShown, EveryKindHasAnAdapter) {
    for (int k = 0; k <= static_cast<int>(Kind::Decoration); ++k)
        EXPECT_NE(FindAdapter(static_cast<Kind>(k)), nullptr) << "kind " << k;
}

// Each check compares shown forms, not raw values: a raw NaN never equals itself, so the first
// check holds only because the shown form counts two NaNs as the same.
TEST(ControlShown, ValuesShownCompareAsTheyLook) {
    panel::Control c;
    c.value = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(ShownAsNumber(c), ShownAsNumber(c)) << "NaN is shown as NaN every time";
    panel::Control other = c;
    other.value = 0.0;
    EXPECT_NE(ShownAsNumber(c), ShownAsNumber(other));

    // A switch shows on or off: another true value is no change.
    panel::Control lamp;
    // 1 and 7 are both nonzero, so both lamps show "on"; only a change of `onColour` makes the two
    // shown forms differ.
    lamp.value = uint16_t{1};
    panel::Control lamp2 = lamp;
    lamp2.value = uint16_t{7};
    EXPECT_EQ(ShownAsSwitch(lamp), ShownAsSwitch(lamp2));
    lamp2.onColour = 0x00FF00;
    EXPECT_NE(ShownAsSwitch(lamp), ShownAsSwitch(lamp2));
}

// The shown index is the value itself when 0 <= value < item count, else -1: value 3 with three
// items, value -1, and any value with no items all give -1.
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

// A `DataRange` whose minimum equals its maximum counts as none, and a step of 0 becomes 1.
// Without a range, the limits come from the value's type: ±max double for a double, 0..65535 for
// `uint16_t`, -32768..32767 for `int16_t`.
TEST(ControlShown, ANumberBoxTakesItsLimitsFromTheDataRangeElseFromItsType) {
    const double big = std::numeric_limits<double>::max();
    const struct {
        panel::Value value;
        std::optional<panel::DataRange> range;
        NumberLimits limits;
    } cases[] = {
        {0.0, std::nullopt, {-big, big, 1.0}},
        {uint16_t{0}, std::nullopt, {0.0, 65535.0, 1.0}},
        {int16_t{0}, std::nullopt, {-32768.0, 32767.0, 1.0}},
        {0.0, panel::DataRange{0.000488, 2.79, 0.001}, {0.000488, 2.79, 0.001}},
        {uint16_t{0}, panel::DataRange{1, 2048, 0}, {1.0, 2048.0, 1.0}},
        {uint16_t{0}, panel::DataRange{5, 5, 1}, {0.0, 65535.0, 1.0}},  // an empty range is no range
    };
    for (const auto& k : cases) {
        panel::Control c;
        c.value = k.value;
        c.dataRange = k.range;
        // `index()` is the variant's alternative index, printed to tell the value types apart when
        // a case fails.
        EXPECT_EQ(NumberLimitsOf(c), k.limits) << "value type " << k.value.index();
    }
}

// The look covers format-affecting fields only: changing text colour, items or the value's type
// changes it, while value and revision do not.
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
    // Going from `1.0` to `uint16_t{1}` changes the number box's limits from ±max double to
    // 0..65535, so the look must differ.
    EXPECT_NE(LookOf(c), look) << "a number box's limits follow its value's type";
}

}  // namespace
}  // namespace hm::qt

namespace hm::qt {
namespace {

// A decimals value of -1 means the format's own default: six digits for Scientific, and for Plain
// the shortest text that reads back as the same double. 2.5 with no decimals rounds half to even,
// giving "2".
TEST(ControlShown, NumbersShowInTheControlsFormat) {
    using panel::NumberFormat;
    const struct {
        panel::Value value;
        NumberFormat format;
        int decimals;
        std::string text;
    } cases[] = {
        {2.79, NumberFormat::Scientific, 4, "2.7900E+0"},
        {0.0010001875, NumberFormat::Scientific, 4, "1.0002E-3"},
        {2300.0, NumberFormat::Scientific, 4, "2.3000E+3"},
        {std::numeric_limits<double>::infinity(), NumberFormat::Scientific, 4, "Inf"},
        {0.1, NumberFormat::Scientific, -1, "1.000000E-1"},
        {12.345678901, NumberFormat::Plain, 5, "12.34568"},
        {0.1 + 0.2, NumberFormat::Plain, -1, "0.30000000000000004"},  // reads back as the same double
        {2.5, NumberFormat::Plain, 0, "2"},
        {uint16_t{100}, NumberFormat::Plain, -1, "100"},
        {uint32_t{4000000000u}, NumberFormat::Plain, 0, "4000000000"},
        {int16_t{-3}, NumberFormat::Plain, 2, "-3.00"},
        {uint16_t{100}, NumberFormat::Scientific, 2, "1.00E+2"},
    };
    for (const auto& k : cases) {
        panel::Control c;
        c.value = k.value;
        c.numberFormat = k.format;
        c.decimals = k.decimals;
        EXPECT_EQ(ValueText(c), k.text);
        // `ValueText` on the control and `FormatNumber` on its style and numeric value must give
        // the same text, so the two paths cannot drift apart.
        EXPECT_EQ(FormatNumber(NumberStyleOf(c), panel::NumericOf(k.value)), k.text);
    }
}

// A number too wide for its box loses decimals first (down to two significant
// digits; its whole digits never), then goes to scientific notation; each text
// is the number rounded.
TEST(ControlShown, ShorterTextsDropDecimalsThenTurnScientific) {
    using panel::NumberFormat;
    using Texts = std::vector<std::string>;
    const struct {
        NumberStyle style;
        double number;
        Texts texts;
    } cases[] = {
        {{NumberFormat::Plain, 3, false}, -354677.5, Texts{"-354677.50", "-354677.5", "-354678", "-3.5E+5", "-4E+5"}},
        {{NumberFormat::Scientific, 4, false}, 2.79, Texts{"2.790E+0", "2.79E+0", "2.8E+0", "3E+0"}},
        {{NumberFormat::Plain, -1, true},
         4294967295.0,
         Texts{"4.29497E+9", "4.2950E+9", "4.295E+9", "4.29E+9", "4.3E+9", "4E+9"}},
        {{NumberFormat::Plain, 5, false}, 0.75, Texts{"0.7500", "0.750", "0.75", "8E-1"}},  // never "1" for 0.75
        {{NumberFormat::Plain, 3, false}, 5.5, Texts{"5.50", "5.5"}},
        {{NumberFormat::Plain, 5, false}, 0.0, Texts{"0.0000", "0.000", "0.00", "0.0", "0"}},
        {{NumberFormat::Plain, 3, false}, std::numeric_limits<double>::quiet_NaN(), Texts{}},
    };
    // Each list begins one step shorter than the full text, so -354677.5 at three decimals begins
    // with two decimals. Plain texts stop at two significant digits before going scientific: 0.75
    // goes to "8E-1", never "0.8" or "1". 5.5 has no scientific form in its list, and NaN gives an
    // empty list.
    for (const auto& k : cases) EXPECT_EQ(ShorterNumberTexts(k.style, k.number), k.texts) << k.number;
}

// The instrument setup's two radio groups: "Trigger" with its dots one above
// the other, "Compression" with three in a row.
TEST(ControlShown, RadioTextsEndJustLeftOfTheirDots) {
    // Dots are in panel coordinates; `RadioPlacesOf` gives places relative to the group's
    // rectangle. The first dot at (207, 145) minus the group's origin (101, 138) gives (106, 7).
    panel::Control trigger;
    trigger.rect = {101, 138, 126, 78};
    trigger.font = {12, false, {}};
    trigger.items = {"Timer, cont.", "Timer", "Immediate", "Bus"};
    trigger.radioDots = {{207, 145, 6, 6}, {207, 163, 6, 6}, {207, 181, 6, 6}, {207, 199, 6, 6}};
    const std::vector<RadioPlace> column = RadioPlacesOf(trigger);
    ASSERT_EQ(column.size(), 4u);
    EXPECT_EQ(column[0].dot, (panel::Rect{106, 7, 6, 6}));
    for (const RadioPlace& p : column) {
        EXPECT_EQ(p.text.x, 0) << "a dot alone on its row: the text may reach the group's left edge";
        EXPECT_EQ(p.text.x + p.text.width, p.dot.x - kRadioTextGap);
        EXPECT_EQ(p.text.y + p.text.height / 2, p.dot.y + p.dot.height / 2) << "centred on the dot";
    }

    // Three dots share one row, so each text fits between the dot before it (plus the gap) and its
    // own dot. The fourth item has no dot and gets no place.
    panel::Control compression;
    compression.rect = {101, 222, 126, 24};
    compression.font = {12, false, {}};
    compression.items = {"1:1", "1:2", "1:4", "more items than dots"};
    compression.radioDots = {{129, 228, 6, 6}, {168, 228, 6, 6}, {207, 228, 6, 6}};
    const std::vector<RadioPlace> row = RadioPlacesOf(compression);
    ASSERT_EQ(row.size(), 3u) << "an item without a dot is not shown";
    EXPECT_EQ(row[0].text.x, 0);
    EXPECT_EQ(row[1].text.x, row[0].dot.x + row[0].dot.width + kRadioTextGap) << "up to the dot before it";
    EXPECT_EQ(row[2].text.x + row[2].text.width, row[2].dot.x - kRadioTextGap);
}

}  // namespace
}  // namespace hm::qt
