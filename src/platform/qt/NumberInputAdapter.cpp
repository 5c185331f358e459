// Numeric inputs: a number box with locale-free text in the control's number
// format, arrows at its left when the control has them, stepping within its
// data range or its value's type. The box keeps the model's number exactly;
// what the user types goes to the model as typed, in the control's own type.
#include "platform/qt/ControlAdapter.h"
#include "platform/qt/NumberBox.h"

namespace hm::qt {

namespace {

const QColor kDefaultInputBase(250, 250, 250);
const QColor kDefaultArrows(188, 188, 188);
const QColor kFrame(120, 120, 120);
constexpr int kArrowsWidth = 8;  // panel pixels

QWidget* Create(QWidget* parent, const panel::Control& c, int, InputSink input) {
    return new NumberBox(parent, [&c, input](double v) { input(panel::NumericLike(c.value, v)); });
}

void ApplyValue(QWidget* w, const panel::Control&, const ValueShown& v) {
    static_cast<NumberBox*>(w)->setNumber(v.number);
}

void ApplyLook(QWidget* w, const panel::Control& c, LookParts& look) {
    auto* b = static_cast<NumberBox*>(w);
    look.palette.setColor(QPalette::Text, look.text);
    look.palette.setColor(QPalette::Base, ColourOr(c.backgroundColour, kDefaultInputBase));
    look.palette.setColor(QPalette::Button, ColourOr(c.arrowsColour, kDefaultArrows));
    look.palette.setColor(QPalette::Dark, kFrame);
    b->setAlignment(ToQAlign(c.textAlign, Qt::AlignRight | Qt::AlignVCenter));
    b->setLook({NumberStyleOf(c), NumberLimitsOf(c), c.incrementArrows, kArrowsWidth * look.scale, look.blockInput});
}

}  // namespace

const ControlAdapter kNumberInputAdapter{Create, ShownAsNumber, ApplyValue, ApplyLook};

}  // namespace hm::qt
