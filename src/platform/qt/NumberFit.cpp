#include "platform/qt/NumberFit.h"

#include <QFontInfo>

#include <algorithm>

#include "platform/qt/Look.h"

namespace hm::qt {

namespace {

// Sizes kept per box: a number shows in a handful of text widths.
constexpr size_t kMostSizes = 32;

}  // namespace

void NumberFit::setBox(const QFont& font, int room) {
    if (room == room_ && font == font_ && pixels_ > 0) return;
    font_ = font;
    metrics_ = QFontMetrics(font);
    pixels_ = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
    room_ = room;
    sizes_.clear();
}

QFont NumberFit::fontAt(int pixels) const {
    QFont f = font_;
    f.setPixelSize(std::max(1, pixels));
    return f;
}

const NumberFit::Size* NumberFit::sizeFor(const QString& text, int least) {
    const int width = metrics_.horizontalAdvance(text);
    auto known =
        std::find_if(sizes_.begin(), sizes_.end(), [&](const Size& s) { return s.width == width && s.least == least; });
    // Texts of one width in the box's font nearly always share their width in
    // a smaller one too; the size found is checked against this text all the same.
    if (known != sizes_.end()) {
        if (known->pixels == 0) return nullptr;
        if (known->metrics.horizontalAdvance(text) <= room_) return &*known;
        sizes_.erase(known);
    }
    if (sizes_.size() >= kMostSizes) sizes_.clear();

    const auto fits = [&](int pixels) { return QFontMetrics(fontAt(pixels)).horizontalAdvance(text) <= room_; };
    // A text's width shrinks about in proportion to its font.
    int pixels = std::clamp(width > 0 ? pixels_ * room_ / width : pixels_, 1, std::max(1, pixels_ - 1));
    if (fits(pixels)) {
        while (pixels + 1 < pixels_ && fits(pixels + 1)) ++pixels;
    } else {
        while (pixels > least && !fits(pixels)) --pixels;
        if (!fits(pixels)) pixels = 0;
    }
    if (pixels < least) pixels = 0;
    const QFont font = fontAt(std::max(1, pixels));
    sizes_.push_back(Size{width, least, pixels, font, QFontMetrics(font)});
    return pixels == 0 ? nullptr : &sizes_.back();
}

NumberFit::Result NumberFit::fit(const NumberStyle& style, double number) {
    const QString own = ToQString(FormatNumber(style, number));
    // Not laid out yet, or the text fits as it is.
    if (room_ <= 0 || metrics_.horizontalAdvance(own) <= room_) return {own, font_, true};
    const int readable = (pixels_ * 2 + 2) / 3;
    if (const Size* s = sizeFor(own, readable)) return {own, s->font, true};
    QString last = own;
    for (const std::string& shorter : ShorterNumberTexts(style, number)) {
        last = ToQString(shorter);
        if (metrics_.horizontalAdvance(last) <= room_) return {last, font_, true};
        if (const Size* s = sizeFor(last, readable)) return {last, s->font, true};
    }
    if (const Size* s = sizeFor(last, kSmallestPixels)) return {last, s->font, true};
    return {last, fontAt(kSmallestPixels), false};
}

}  // namespace hm::qt
