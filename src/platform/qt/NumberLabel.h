#pragma once
// A numeric display: a label whose number always shows whole, with its sign,
// in the label's width (NumberFit); a number that cannot fit at all shows its
// leading digits.
#include <QLabel>

#include "platform/qt/ControlShown.h"
#include "platform/qt/NumberFit.h"

namespace hm::qt {

class NumberLabel : public QLabel {
  public:
    explicit NumberLabel(QWidget* parent);
    // The control's font, number format and alignment; the number shows again
    // at the next setNumber.
    void setLook(const QFont& font, const NumberStyle& style, Qt::Alignment align);
    void setNumber(double number);

  protected:
    void resizeEvent(QResizeEvent* e) override;

  private:
    void fitNumber();

    NumberFit fit_;
    QFont font_;
    NumberStyle style_;
    Qt::Alignment align_ = Qt::AlignRight | Qt::AlignVCenter;
    double number_ = 0.0;
    bool hasNumber_ = false;
};

}  // namespace hm::qt
