/*
 * Finds a smaller font that fits a text. FitText first measures at the given size. When the text
 * is too wide, FittingPixels starts from a guess in proportion to the overflow and steps one pixel
 * at a time, measuring with QFontMetrics at each step.
 */
#include "platform/qt/TextFit.h"

#include <QFontInfo>
#include <QFontMetrics>

#include <algorithm>

namespace hm::qt {

int PixelsOf(const QFont& font) { return font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize(); }

QFont AtPixels(const QFont& font, int pixels) {
    QFont f = font;
    f.setPixelSize(std::max(1, pixels));
    return f;
}

// Example: a 12-pixel box font gives (24 + 2) / 3 = 8.
int ReadablePixels(int boxPixels) { return (boxPixels * 2 + 2) / 3; }

int FittingPixels(const QFont& font, int boxPixels, const QString& text, int width, int room, int least) {
    const auto fits = [&](int pixels) { return QFontMetrics(AtPixels(font, pixels)).horizontalAdvance(text) <= room; };
    // A text's width shrinks about in proportion to its font.
    int pixels = std::clamp(width > 0 ? boxPixels * room / width : boxPixels, 1, std::max(1, boxPixels - 1));
    // From a fitting guess it climbs while one more pixel still fits. Otherwise it descends to
    // `least`, and fails with 0 if even that is too wide.
    if (fits(pixels)) {
        while (pixels + 1 < boxPixels && fits(pixels + 1)) ++pixels;
    } else {
        while (pixels > least && !fits(pixels)) --pixels;
        if (!fits(pixels)) return 0;
    }
    return pixels < least ? 0 : pixels;
}

FittedText FitText(const QString& text, const QFont& font, int room) {
    const int width = QFontMetrics(font).horizontalAdvance(text);
    if (width <= room) return {font, true};
    const int pixels = FittingPixels(font, PixelsOf(font), text, width, room, kSmallestPixels);
    // When no size fits, the text is shown at kSmallestPixels with whole set to false.
    return {AtPixels(font, pixels > 0 ? pixels : kSmallestPixels), pixels > 0};
}

}  // namespace hm::qt
