/*
 * Works out, without Qt, what a control's widget shows: its value's text, number formatting and
 * shorter fallbacks, the ValueShown each kind compares and writes, the LookShown snapshot, and a
 * number box's limits. ValueText dispatches on the alternative held in the value's variant, and
 * numbers go through NumberStyleOf and FormatNumber. ShorterNumberTexts starts from FormatNumber's
 * text too. Each ShownAs function fills only the ValueShown fields its kind uses and leaves the
 * rest at their defaults, so unused fields always compare equal. LookOf copies field by field, so
 * a look property added to LookShown needs a line there too.
 */
#include "platform/qt/ControlShown.h"

#include <cmath>
#include <limits>
#include <type_traits>
#include <variant>

#include "platform/system/NumberText.h"

namespace hm::qt {

namespace {

// Pads single digits with a leading zero: 7 gives "07" and 12 gives "12".
std::string TwoDigits(int v) { return (v < 10 ? "0" : "") + sys::FormatInt(v); }

// NaN never equals itself. Without the isnan case, a NaN value would count as changed on every
// apply and be rewritten each time.
bool SameNumber(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

}  // namespace

std::string ValueText(const panel::Control& c) {
    return std::visit(
        [&](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            // bool is tested first because std::is_integral_v is true for bool, and the next
            // branch would otherwise print it as a number.
            if constexpr (std::is_same_v<T, bool>) {
                return v ? "TRUE" : "FALSE";
            } else if constexpr (std::is_same_v<T, double> || std::is_integral_v<T>) {
                return FormatNumber(NumberStyleOf(c), static_cast<double>(v));
            } else if constexpr (std::is_same_v<T, std::string>) {
                return v;
            } else if constexpr (std::is_same_v<T, sys::TimeStamp>) {
                // Local time, laid out as year-MM-DD hh:mm:ss. The year is not padded.
                sys::DateTime d = sys::ToLocalDateTime(v);
                return sys::FormatInt(d.year) + "-" + TwoDigits(d.month) + "-" + TwoDigits(d.day) + " " +
                       TwoDigits(d.hour) + ":" + TwoDigits(d.minute) + ":" + TwoDigits(d.second);
            } else if constexpr (std::is_same_v<T, sys::ErrorRecord>) {
                // A true status gives "error ", then the code, then the source on a second line.
                return (v.status ? "error " : "no error ") + sys::FormatInt(v.code) + "\n" + v.source;
            } else if constexpr (std::is_same_v<T, std::vector<double>>) {
                // An array shows only its element count in brackets: three elements give "[3]".
                return "[" + sys::FormatInt(static_cast<int64_t>(v.size())) + "]";
            } else {
                // Any other alternative shows as empty text.
                return {};
            }
        },
        c.value);
}

NumberStyle NumberStyleOf(const panel::Control& c) {
    NumberStyle s;
    s.format = c.numberFormat;
    s.decimals = c.decimals;
    // Only integral alternatives other than bool count as integers.
    s.integer = std::visit(
        [](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            return std::is_integral_v<T> && !std::is_same_v<T, bool>;
        },
        c.value);
    return s;
}

// Scientific without decimals uses 6 digits. Positive decimals always give fixed text, and so do 0
// decimals for a non-integer type: 2.5 with 0 decimals goes to FormatFixed with 0. An integer type
// with decimals 0 or -1 prints as an integer. A non-integer with -1 takes the shortest text.
std::string FormatNumber(const NumberStyle& style, double number) {
    if (style.format == panel::NumberFormat::Scientific)
        return sys::FormatScientific(number, style.decimals < 0 ? 6 : style.decimals);
    if (style.decimals > 0 || (style.decimals == 0 && !style.integer)) return sys::FormatFixed(number, style.decimals);
    // The bound of 1e18 keeps the cast inside int64_t, whose maximum is about 9.22e18. Larger or
    // non-finite values take the shortest text.
    if (style.integer && std::isfinite(number) && std::fabs(number) < 1e18)
        return sys::FormatInt(static_cast<int64_t>(number));
    return sys::FormatShortest(number);
}

std::vector<std::string> ShorterNumberTexts(const NumberStyle& style, double number) {
    std::vector<std::string> texts;
    // NaN and infinity have no shorter form, so the list stays empty.
    if (!std::isfinite(number)) return texts;
    std::string last = FormatNumber(style, number);
    // The first candidate to compare against is the full text. A candidate longer than the last
    // accepted text is dropped, and one of equal length is kept, so lengths never rise along the
    // list.
    const auto add = [&](std::string text) {
        if (text.size() > last.size()) return;
        last = text;
        texts.push_back(std::move(text));
    };
    int scientificDecimals = 6;
    if (style.format == panel::NumberFormat::Scientific) {
        // The full scientific text already has the control's digits after the point, so candidates
        // start one below: 3 decimals give 2, 1, 0.
        scientificDecimals = (style.decimals < 0 ? 6 : style.decimals) - 1;
    } else {
        int decimals = 0;
        if (style.decimals > 0) {
            decimals = style.decimals;
        } else if (style.decimals < 0 && !style.integer && last.find_first_of("eE") == std::string::npos) {
            const size_t point = last.find('.');
            if (point != std::string::npos) decimals = static_cast<int>(last.size() - point - 1);
        }
        // Two significant digits at least: 0.75 goes as far as "0.75", 5.5 as "5.5"; 0 as "0".
        for (int d = decimals - 1; d >= 0 && (number == 0.0 || std::fabs(number) >= std::pow(10.0, 1 - d)); --d)
            add(sys::FormatFixed(number, d));
    }
    // Scientific candidates follow the fixed ones. The add rule keeps only those no longer than
    // the last fixed text, so a short number may get none.
    for (int d = scientificDecimals; d >= 0; --d) add(sys::FormatScientific(number, d));
    return texts;
}

// NaN numbers count as equal through SameNumber, so a control holding NaN is not rewritten on each
// apply.
bool ValueShown::operator==(const ValueShown& other) const {
    return text == other.text && SameNumber(number, other.number) && onColour == other.onColour &&
           offColour == other.offColour && picture == other.picture;
}

ValueShown ShownAsNothing(const panel::Control&) { return {}; }

ValueShown ShownAsText(const panel::Control& c) {
    ValueShown v;
    v.text = ValueText(c);
    return v;
}

ValueShown ShownAsLabelledText(const panel::Control& c) {
    ValueShown v;
    v.text = c.label + "\n" + ValueText(c);
    return v;
}

ValueShown ShownAsNumber(const panel::Control& c) {
    ValueShown v;
    v.number = panel::NumericOf(c.value);
    return v;
}

ValueShown ShownAsSwitch(const panel::Control& c) {
    ValueShown v;
    v.number = panel::NumericOf(c.value) != 0.0 ? 1.0 : 0.0;
    v.onColour = c.onColour;
    v.offColour = c.offColour;
    return v;
}

ValueShown ShownAsRingIndex(const panel::Control& c) {
    ValueShown v;
    const double index = panel::NumericOf(c.value);
    // An index inside [0, items) is floored: 2.7 with 4 items gives 2. An index of 4 with 4 items,
    // a negative index or NaN (which fails both comparisons) gives -1.
    v.number = index >= 0.0 && index < static_cast<double>(c.items.size()) ? std::floor(index) : -1.0;
    return v;
}

ValueShown ShownAsPicture(const panel::Control& c) {
    ValueShown v;
    // A control without a picture shows an empty model, so the field is always set for this kind.
    v.picture = c.picture ? *c.picture : panel::PictureModel{};
    return v;
}

LookShown LookOf(const panel::Control& c) {
    LookShown l;
    l.rect = c.rect;
    l.font = c.font;
    l.caption = c.caption;
    l.captionRect = c.captionRect;
    l.captionFont = c.captionFont;
    l.captionColour = c.captionColour;
    l.captionAlign = c.captionAlign;
    l.textAlign = c.textAlign;
    l.buttonText = c.buttonText;
    l.items = c.items;
    l.textColour = c.textColour;
    l.backgroundColour = c.backgroundColour;
    l.arrowsColour = c.arrowsColour;
    l.fillColour = c.fillColour;
    l.trackColour = c.trackColour;
    l.thumbColour = c.thumbColour;
    l.scaleColour = c.scaleColour;
    l.scaleFont = c.scaleFont;
    l.scale = c.scale;
    l.dataRange = c.dataRange;
    l.decimals = c.decimals;
    l.numberFormat = c.numberFormat;
    l.incrementArrows = c.incrementArrows;
    l.radioDots = c.radioDots;
    l.indicator = c.indicator;
    l.disabled = c.disabled;
    l.tabWidth = c.tabWidth;
    l.tabHeight = c.tabHeight;
    l.tabsAtBottom = c.tabsAtBottom;
    // The variant's alternative index, so a change of the value's type alone counts as a new look.
    l.valueType = c.value.index();
    return l;
}

// Starts from the full double range. An integral type other than bool narrows it to that type's
// range. A data range replaces both bounds only when its maximum is above its minimum: 0 to 10
// with increment 0.5 gives 0, 10 and step 0.5, while 5 to 5 is ignored. A step of zero or less
// keeps 1.
NumberLimits NumberLimitsOf(const panel::Control& c) {
    NumberLimits n;
    n.minimum = -std::numeric_limits<double>::max();
    n.maximum = std::numeric_limits<double>::max();
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
                n.minimum = static_cast<double>(std::numeric_limits<T>::lowest());
                n.maximum = static_cast<double>(std::numeric_limits<T>::max());
            }
        },
        c.value);
    if (c.dataRange && c.dataRange->maximum > c.dataRange->minimum) {
        n.minimum = c.dataRange->minimum;
        n.maximum = c.dataRange->maximum;
        if (c.dataRange->increment > 0.0) n.step = c.dataRange->increment;
    }
    return n;
}

}  // namespace hm::qt
