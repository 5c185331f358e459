/*
 * setBox fixes the font and the room; fit then tries the number's own text at the box font, then
 * that text shrunk no lower than ReadablePixels, then each shorter text the same way, and last the
 * final text down to kSmallestPixels; sizeFor caches each fitted size by text width and floor.
 */
#include "platform/qt/NumberFit.h"

#include <algorithm>

#include "platform/qt/Look.h"

namespace hm::qt {

namespace {

// Sizes kept per box: a number shows in a handful of text widths.
constexpr size_t kMostSizes = 32;

}  // namespace

void NumberFit::setBox(const QFont& font, int room) {
    // pixels_ is 0 until the first call, so that call always measures; an unchanged box keeps its
    // cached sizes.
    if (room == room_ && font == font_ && pixels_ > 0) return;
    font_ = font;
    metrics_ = QFontMetrics(font);
    pixels_ = PixelsOf(font);
    room_ = room;
    sizes_.clear();
    widestCharacter_ = 0;
    // E.g. widest character 8 px and room 50: a six-character text (48 px) is shown without
    // measuring it.
    for (QChar c : QStringLiteral("0123456789.-+E"))
        widestCharacter_ = std::max(widestCharacter_, metrics_.horizontalAdvance(c));
}

const NumberFit::Size* NumberFit::sizeFor(const QString& text, int width, int least) {
    for (const Size& s : sizes_)
        if (s.width == width && s.least == least) return s.pixels == 0 ? nullptr : &s;
    if (sizes_.size() >= kMostSizes) sizes_.clear();
    const int pixels = FittingPixels(font_, pixels_, text, width, room_, least);
    sizes_.push_back(Size{width, least, pixels, AtPixels(font_, pixels)});
    return pixels == 0 ? nullptr : &sizes_.back();
}

NumberFit::Result NumberFit::fit(const NumberStyle& style, double number) {
    const QString own = ToQString(FormatNumber(style, number));
    // Not laid out yet, or so short that it fits whatever its characters (no measuring needed).
    if (room_ <= 0 || own.size() * widestCharacter_ <= room_) return {own, font_, true};
    const int ownWidth = metrics_.horizontalAdvance(own);
    if (ownWidth <= room_) return {own, font_, true};
    const int readable = ReadablePixels(pixels_);
    if (const Size* s = sizeFor(own, ownWidth, readable)) return {own, s->font, true};
    QString last = own;
    int lastWidth = ownWidth;
    for (const std::string& shorter : ShorterNumberTexts(style, number)) {
        last = ToQString(shorter);
        lastWidth = metrics_.horizontalAdvance(last);
        if (lastWidth <= room_) return {last, font_, true};
        if (const Size* s = sizeFor(last, lastWidth, readable)) return {last, s->font, true};
    }
    // No text fitted at the readable floor, so the last, shortest one may shrink down to
    // kSmallestPixels.
    if (const Size* s = sizeFor(last, lastWidth, kSmallestPixels)) return {last, s->font, true};
    return {last, AtPixels(font_, kSmallestPixels), false};
}

}  // namespace hm::qt
