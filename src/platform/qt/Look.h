#pragma once
// Conversions from the panel's looks (colour numbers, fonts, alignment, panel
// pixels) to Qt's, at the view's whole-number scale factor.
#include <QColor>
#include <QFont>
#include <QPalette>
#include <QRect>
#include <QString>

#include <string>
#include <utility>
#include <vector>

#include "platform/panel/Control.h"

namespace hm::qt {

// A colour number (red in the low byte) as a QColor.
inline QColor ToQColor(uint32_t c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }
// The colour, or `fallback` for the look's own colour.
inline QColor ColourOr(uint32_t c, const QColor& fallback) {
    return c == panel::kDefaultColour ? fallback : ToQColor(c);
}

inline QString ToQString(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }
inline std::string FromQString(const QString& s) { return s.toUtf8().toStdString(); }

// The standard face of the panels.
inline constexpr const char* kStandardFace = "DejaVu Sans";

QFont ToQFont(const panel::Font& f, int scale);

// Fonts by their panel look, made once: working out a font's size takes a
// measurement.
class FontCache {
  public:
    explicit FontCache(int scale) : scale_(scale) {}
    QFont font(const panel::Font& f);

  private:
    int scale_;
    std::vector<std::pair<panel::Font, QFont>> fonts_;
};

// A disabled and greyed control's colours: its background turns a light grey,
// its text a grey between its own colour and that background.
QColor GreyedBackground(const QColor& background);
QColor GreyedText(const QColor& text, const QColor& background);
// Gives the palette's disabled group the greyed forms of its enabled colours
// (text, window, base and button roles). QPalette::setColor(role, c) sets every
// group, so without this a disabled control draws exactly like an enabled one.
void GreyDisabled(QPalette& palette);

QRect ScaleRect(const panel::Rect& r, int scale);
Qt::Alignment ToQAlign(panel::Align a, Qt::Alignment autoAlign);

}  // namespace hm::qt
