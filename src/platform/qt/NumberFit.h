#pragma once
// Fits a number's text to the width of its box without losing a digit or the
// sign. In order of preference: the number's own text in the box's font; that
// text in a smaller font, down to two thirds of the box's; a shorter text
// (ShorterNumberTexts: fewer decimals, then scientific notation) in the
// largest font between those; and only when even the shortest text does not
// fit at two thirds, that text in a still smaller font, down to
// kSmallestPixels. The font is shrunk as every text is (TextFit).
//
// A value changes many times a second while its box stays the same, so the
// font a text fits in is worked out once per text width: texts of one width in
// the box's font (a number's digits are all as wide as each other) share one
// fitted size, and the box keeps the sizes it worked out until its font or
// width change.
#include <QFont>
#include <QFontMetrics>
#include <QString>

#include <vector>

#include "platform/qt/ControlShown.h"
#include "platform/qt/TextFit.h"

namespace hm::qt {

class NumberFit {
  public:
    struct Result {
        QString text;
        QFont font;
        bool whole = true;  // the text fits; false only where no text of the number fits at all
    };

    // The box: its own font and the width in pixels a text may take. A change
    // forgets the sizes worked out for the old box.
    void setBox(const QFont& font, int room);
    Result fit(const NumberStyle& style, double number);

  private:
    struct Size {
        int width;   // of a text in the box's font
        int least;   // the smallest size that was allowed
        int pixels;  // the size found; 0 for none
        QFont font;
    };
    // The fitted size of `text`, `width` pixels wide in the box's font, at or
    // above `least` pixels; nullptr for none.
    const Size* sizeFor(const QString& text, int width, int least);

    QFont font_;
    QFontMetrics metrics_{QFont()};
    int pixels_ = 0;  // the box font's size
    int room_ = 0;
    int widestCharacter_ = 0;  // of the characters of a number, in the box's font
    std::vector<Size> sizes_;
};

}  // namespace hm::qt
