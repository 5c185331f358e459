#pragma once
// The window of a notice: a text and one OK button, no caption, above every
// other window. It fits the room the screen leaves it: the text wraps at the
// box's width (within a word too long for a line) and, when the screen is too
// short for all of it, scrolls, so that OK always shows below it.
#include <QDialog>
#include <QSize>
#include <QString>

class QLabel;
class QPushButton;
class QTextEdit;
class QVBoxLayout;

namespace hm::qt {

class NoticeBox : public QDialog {
  public:
    explicit NoticeBox(const QString& text);

    QString text() const;
    QPushButton* okButton() const { return ok_; }
    // The part that shows the text and scrolls it.
    const QTextEdit* textView() const { return text_; }

    // A critical error's sign left of the text.
    void showCriticalSign();

    // Sizes the box, in its font, at most `room` large (the screen's available
    // area less the window manager's frame; an empty one sets no limit): as
    // wide as its longest line needs, up to about 36 characters, and as high
    // as its text needs; a text too high for the room scrolls.
    void fitTo(QSize room);

  private:
    QTextEdit* text_;
    QLabel* sign_;
    QPushButton* ok_;
    QVBoxLayout* layout_;
};

}  // namespace hm::qt
