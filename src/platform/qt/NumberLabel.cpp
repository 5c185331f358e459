/*
 * Shows a number in a plain-text label and fits it again through NumberFit whenever the number is
 * set or the label is resized; setLook only stores the look.
 */
#include "platform/qt/NumberLabel.h"

#include <algorithm>

namespace hm::qt {

NumberLabel::NumberLabel(QWidget* parent) : QLabel(parent) { setTextFormat(Qt::PlainText); }

void NumberLabel::setLook(const QFont& font, const NumberStyle& style, Qt::Alignment align) {
    font_ = font;
    style_ = style;
    align_ = align;
}

void NumberLabel::setNumber(double number) {
    number_ = number;
    hasNumber_ = true;
    fitNumber();
}

void NumberLabel::resizeEvent(QResizeEvent* e) {
    QLabel::resizeEvent(e);
    if (hasNumber_) fitNumber();
}

void NumberLabel::fitNumber() {
    // The text keeps the indent on both sides, or at least a pixel, off the box's edges.
    const int room = contentsRect().width() - 2 * margin() - 2 * std::max(1, indent());
    fit_.setBox(font_, room);
    const NumberFit::Result shown = fit_.fit(style_, number_);
    if (font() != shown.font) setFont(shown.font);
    // A text that does not fit whole is left-aligned, so its leading digits stay in view.
    const Qt::Alignment align = shown.whole ? align_ : Qt::AlignLeft | Qt::AlignVCenter;
    if (alignment() != align) setAlignment(align);
    if (text() != shown.text) setText(shown.text);
}

}  // namespace hm::qt
