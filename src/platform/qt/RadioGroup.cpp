/*
 * RadioGroup keeps its whole appearance in one Look given by setLook, and the chosen index given
 * by setChosen; each schedules a repaint. paintEvent draws only from those two. A press is matched
 * to an item by itemAt and reported through onInput_, but the press does not change chosen_. The
 * chosen dot moves only when the owner calls setChosen with the model's new value.
 */
#include "platform/qt/RadioGroup.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

#include "platform/qt/Look.h"

namespace hm::qt {

RadioGroup::RadioGroup(QWidget* parent, std::function<void(int)> onInput)
    : QWidget(parent), onInput_(std::move(onInput)) {}

void RadioGroup::setLook(const Look& look) {
    look_ = look;
    update();
}

void RadioGroup::setChosen(int index) {
    // An unchanged index skips the repaint.
    if (index == chosen_) return;
    chosen_ = index;
    update();
}

int RadioGroup::itemAt(QPoint p) const {
    for (int i = 0; i < static_cast<int>(look_.items.size()); ++i) {
        const Item& item = look_.items[static_cast<size_t>(i)];
        // The dot is small: a margin around it counts too.
        const int m = std::max(1, item.dot.width() / 2);
        if (item.dot.adjusted(-m, -m, m, m).contains(p) || item.textBox.contains(p)) return i;
    }
    return -1;
}

void RadioGroup::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), look_.background);
    p.setFont(look_.font);
    const bool enabled = isEnabled();
    // A disabled group greys its text and dot edges toward the background.
    const QColor text = enabled ? look_.text : GreyedText(look_.text, look_.background);
    const QColor edge = enabled ? look_.dotEdge : GreyedText(look_.dotEdge, look_.background);
    for (int i = 0; i < static_cast<int>(look_.items.size()); ++i) {
        const Item& item = look_.items[static_cast<size_t>(i)];
        p.setPen(text);
        p.drawText(item.textBox, Qt::AlignRight | Qt::AlignVCenter | Qt::TextDontClip | Qt::TextSingleLine, item.text);
        p.setRenderHint(QPainter::Antialiasing);
        // The half-pixel inset puts the 1-pixel pen on pixel centres, so the ring stays inside
        // item.dot.
        const QRectF dot = QRectF(item.dot).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(edge, 1));
        p.setBrush(enabled ? look_.dotFill : look_.background);
        p.drawEllipse(dot);
        if (i == chosen_) {
            // Example: a 9-pixel dot is 8 wide after the inset above, giving an inset of 2 and a
            // mark 4 wide.
            const qreal inset = std::max<qreal>(1.0, dot.width() / 4);
            p.setPen(Qt::NoPen);
            p.setBrush(enabled ? look_.mark : edge);
            p.drawEllipse(dot.adjusted(inset, inset, -inset, -inset));
        }
        // Antialiasing is turned off again, so the next item's text is drawn with the same hints
        // as the first.
        p.setRenderHint(QPainter::Antialiasing, false);
    }
}

void RadioGroup::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    const int i = itemAt(e->position().toPoint());
    // A press on the item already chosen, or with no callback, sends nothing.
    if (i >= 0 && i != chosen_ && onInput_) onInput_(i);
}

}  // namespace hm::qt
