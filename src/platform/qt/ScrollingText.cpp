#include "platform/qt/ScrollingText.h"

#include <QTextDocument>

namespace hm::qt {

ScrollingText::ScrollingText(QWidget* parent, int scale) : QPlainTextEdit(parent) {
    setReadOnly(true);
    setUndoRedoEnabled(false);
    // Lines wider than the box wrap at a word rather than hide behind its edge;
    // the scroll bar is always there, so the width for text never changes.
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    document()->setDocumentMargin(2 * scale);
    setContextMenuPolicy(Qt::NoContextMenu);
}

void ScrollingText::setShownText(const QString& text) {
    if (toPlainText() == text) return;
    setPlainText(text);  // also moves to the top
}

}  // namespace hm::qt
