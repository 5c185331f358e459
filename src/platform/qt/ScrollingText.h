#pragma once
// A read-only text of many lines in a box with a vertical scroll bar: the view
// of a string display marked `scrollBar` (a help page, a long notice).
#include <QColor>
#include <QPlainTextEdit>
#include <QString>

namespace hm::qt {

class ScrollingText : public QPlainTextEdit {
  public:
    ScrollingText(QWidget* parent, int scale);
    // Shows `text` from its top; the same text again keeps the place the user
    // has scrolled to.
    void setShownText(const QString& text);
};

}  // namespace hm::qt
