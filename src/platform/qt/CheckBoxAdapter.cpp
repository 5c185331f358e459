// Check boxes: the box in the control's rectangle, its text running on to the right.
#include <QCheckBox>
#include <QSignalBlocker>

#include <algorithm>

#include "platform/qt/ControlAdapter.h"

namespace hm::qt {

namespace {

// The click sends 1 when checked and 0 when cleared, as a value of the control's own type (via
// NumericLike).
QWidget* Create(QWidget* parent, const panel::Control& c, int, InputSink input) {
    auto* b = new QCheckBox(parent);
    b->setFocusPolicy(Qt::NoFocus);
    QObject::connect(b, &QCheckBox::clicked, b,
                     [&c, input](bool checked) { input(panel::NumericLike(c.value, checked ? 1.0 : 0.0)); });
    return b;
}

void ApplyValue(QWidget* w, const panel::Control&, const ValueShown& v) {
    auto* b = static_cast<QCheckBox*>(w);
    // Signals stay blocked while the model's value is written, so the write emits nothing.
    QSignalBlocker block(b);
    b->setChecked(v.number != 0.0);
}

void ApplyLook(QWidget* w, const panel::Control& c, LookParts& look) {
    auto* b = static_cast<QCheckBox*>(w);
    look.palette.setColor(QPalette::WindowText, look.text);
    b->setText(ToQString(c.buttonText));
    // The width grows to the box's size hint, so the text running right is not clipped; it never
    // shrinks below the control's rectangle.
    look.geometry.setWidth(std::max(look.geometry.width(), b->sizeHint().width()));
}

}  // namespace

// Shown as a switch, like push buttons: any nonzero number reads as checked.
const ControlAdapter kCheckBoxAdapter{Create, ShownAsSwitch, ApplyValue, ApplyLook};

}  // namespace hm::qt
