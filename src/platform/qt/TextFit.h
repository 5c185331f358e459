#pragma once
// Fits a text to the width of its box by a smaller font: the largest size,
// below the box font's own and at or above a least one, at which the text
// takes no more than the room. The numbers (NumberFit) and the texts of the
// rings (RingBox) shrink this way.
#include <QFont>
#include <QString>

namespace hm::qt {

// The smallest font a text shrinks to; a text longer still does not fit.
inline constexpr int kSmallestPixels = 5;

// A font's size in pixels, also for a font given in points.
int PixelsOf(const QFont& font);
// `font` at `pixels` (at least 1).
QFont AtPixels(const QFont& font, int pixels);
// Two thirds of a box font's size, rounded up: a text shrunk no further still
// reads as well as its neighbours.
int ReadablePixels(int boxPixels);

// The largest size below `boxPixels` (the size of `font`), at or above
// `least`, at which `text`, `width` pixels wide in `font`, takes at most
// `room` pixels; 0 for none.
int FittingPixels(const QFont& font, int boxPixels, const QString& text, int width, int room, int least);

struct FittedText {
    QFont font;
    bool whole = true;  // false: the text does not fit even at kSmallestPixels, and shows cut in that size
};
// `text` in `font` when it fits in `room` pixels; else in the largest smaller
// font it fits in, down to kSmallestPixels.
FittedText FitText(const QString& text, const QFont& font, int room);

}  // namespace hm::qt
