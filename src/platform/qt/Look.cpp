#include "platform/qt/Look.h"

#include <QFontMetricsF>

#include <cmath>

namespace hm::qt {

QFont ToQFont(const panel::Font& f, int scale) {
    QFont font(f.face.empty() ? QString(kStandardFace) : ToQString(f.face));
    if (f.face.empty()) font.setStretch(QFont::SemiCondensed);
    font.setBold(f.bold);
    font.setStyleStrategy(QFont::PreferAntialias);
    // A nominal height is the height of a line of text (ascent and descent),
    // as the panels were drawn with; Qt's pixel size is the smaller em size.
    font.setPixelSize(100);
    const double lineAt100 = QFontMetricsF(font).height();
    const double em = std::max(1, f.pointSize) * scale * (lineAt100 > 0 ? 100.0 / lineAt100 : 1.0);
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(em))));
    return font;
}

QFont FontCache::font(const panel::Font& f) {
    for (const auto& [key, font] : fonts_)
        if (key == f) return font;
    fonts_.emplace_back(f, ToQFont(f, scale_));
    return fonts_.back().second;
}

namespace {

QColor Grey(int level) { return QColor(level, level, level); }

int Mix(int a, int b, double towardsB) { return static_cast<int>(std::lround(a + (b - a) * towardsB)); }

}  // namespace

QColor GreyedBackground(const QColor& background) {
    // Towards a light grey, its colour gone: white (250) becomes 228, the button grey (188) 204.
    return Grey(Mix(qGray(background.rgb()), 214, 0.6));
}

QColor GreyedText(const QColor& text, const QColor& background) {
    // Half way from the text's grey to the greyed background: black on white becomes 114.
    return Grey(Mix(qGray(text.rgb()), qGray(GreyedBackground(background).rgb()), 0.5));
}

void GreyDisabled(QPalette& palette) {
    const struct {
        QPalette::ColorRole text, background;
    } pairs[] = {{QPalette::WindowText, QPalette::Window},
                 {QPalette::Text, QPalette::Base},
                 {QPalette::ButtonText, QPalette::Button}};
    for (const auto& [text, background] : pairs) {
        const QColor back = palette.color(QPalette::Active, background);
        palette.setColor(QPalette::Disabled, text, GreyedText(palette.color(QPalette::Active, text), back));
        palette.setColor(QPalette::Disabled, background, GreyedBackground(back));
    }
}

QRect ScaleRect(const panel::Rect& r, int scale) {
    return QRect(r.x * scale, r.y * scale, r.width * scale, r.height * scale);
}

Qt::Alignment ToQAlign(panel::Align a, Qt::Alignment autoAlign) {
    switch (a) {
        case panel::Align::Left: return Qt::AlignLeft | Qt::AlignVCenter;
        case panel::Align::Centre: return Qt::AlignHCenter | Qt::AlignVCenter;
        case panel::Align::Right: return Qt::AlignRight | Qt::AlignVCenter;
        case panel::Align::Auto: break;
    }
    return autoAlign;
}

}  // namespace hm::qt
