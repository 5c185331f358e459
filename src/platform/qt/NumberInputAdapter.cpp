// Numeric inputs: a number box with locale-free text, its range and step from
// the control's data range or its value's type.
#include <QSignalBlocker>

#include "platform/qt/ControlAdapter.h"
#include "platform/qt/ControlWidgets.h"

namespace hm::qt {

namespace {

const QColor kDefaultInputBase(250, 250, 250);
const QColor kDefaultArrows(188, 188, 188);

QWidget* Create(QWidget* parent, const panel::Control& c, int, InputSink input) {
    auto* b = new NumberBox(parent);
    b->setKeyboardTracking(false);
    b->setAccelerated(true);
    QObject::connect(b, &QDoubleSpinBox::valueChanged, b, [&c, input](double v) {
        if (panel::NumericOf(c.value) != v) input(panel::NumericLike(c.value, v));
    });
    return b;
}

void ApplyValue(QWidget* w, const panel::Control&, const ValueShown& v) {
    auto* b = static_cast<NumberBox*>(w);
    QSignalBlocker block(b);
    if (b->value() != v.number || b->text().isEmpty()) b->setValue(v.number);
}

void ApplyLook(QWidget* w, const panel::Control& c, LookParts& look) {
    auto* b = static_cast<NumberBox*>(w);
    look.palette.setColor(QPalette::Text, look.text);
    look.palette.setColor(QPalette::Base, ColourOr(c.backgroundColour, kDefaultInputBase));
    look.palette.setColor(QPalette::Button, ColourOr(c.arrowsColour, kDefaultArrows));
    b->setAlignment(ToQAlign(c.textAlign, Qt::AlignRight | Qt::AlignVCenter));
    const NumberLimits limits = NumberLimitsOf(c);
    b->setShownDecimals(c.decimals);
    b->setDecimals(limits.decimals);
    b->setRange(limits.minimum, limits.maximum);
    b->setSingleStep(limits.step);
}

}  // namespace

const ControlAdapter kNumberInputAdapter{Create, ShownAsNumber, ApplyValue, ApplyLook};

}  // namespace hm::qt
