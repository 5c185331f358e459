#pragma once
// A numeric input: a text field with locale-free text ("." as the decimal
// point) and, when asked for, a pair of increment and decrement arrows at its
// left. It holds the number it was given exactly (no rounding to the digits
// it shows, no limiting to its range) and reports a number only when the user
// changed it: typed a text other than the one shown, or stepped with the
// arrows, the arrow keys or the wheel. What is typed is reported as typed; the
// panel limits it where the control's data range says so. The arrows step
// within the limits. A number wider than the field shows whole, with its sign,
// in a smaller font or a shorter text (NumberFit) rather than cut off; what
// the user is typing stays as typed.
#include <QLineEdit>
#include <QTimer>
#include <QValidator>
#include <QWidget>

#include <functional>

#include "platform/qt/ControlShown.h"
#include "platform/qt/NumberFit.h"

namespace hm::qt {

class NumberBox : public QWidget {
  public:
    struct Look {
        NumberStyle style;
        NumberLimits limits;
        bool arrows = true;
        int arrowsWidth = 8;    // widget pixels
        bool readOnly = false;  // shows its number but takes no input
    };
    NumberBox(QWidget* parent, std::function<void(double)> onInput);
    ~NumberBox() override;
    void setLook(const Look& look);
    void setAlignment(Qt::Alignment a) { edit_->setAlignment(a); }
    void setNumber(double number);
    double number() const { return number_; }
    // The text the box shows for its number (fitted to the field).
    QString shownText() const { return shown_; }
    // The text field (tests type into it).
    QLineEdit* editor() const { return edit_; }
    // The arrows, in widget pixels; empty without arrows.
    QRect upArrow() const;
    QRect downArrow() const;

    // A step as the arrows make it: `steps` increments up (negative: down),
    // kept within the limits. Nothing without arrows.
    void stepBy(int steps);

    // Whether a text is a number, or a start on the way to one.
    static QValidator::State Check(const QString& text);

  protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void changeEvent(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    bool steps() const { return look_.arrows && !look_.readOnly; }
    void editingDone();
    void showNumber(double number);
    void fitText();
    // The user typed in the field and has not finished.
    bool editing() const { return edit_->hasFocus() && edit_->isModified(); }
    void layoutField();
    QRect inner() const;
    QRect field() const;  // the text field's place

    QLineEdit* edit_;
    Look look_;
    double number_ = 0.0;
    QString shown_;
    NumberFit fit_;
    std::function<void(double)> onInput_;
    QTimer repeat_;     // an arrow held down steps again and again
    int heldStep_ = 0;  // +1 or -1 while an arrow is held
};

}  // namespace hm::qt
