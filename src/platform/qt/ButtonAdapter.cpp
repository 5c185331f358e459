// Push buttons: checkable, filled with the on or off colour of their state.
#include <QPushButton>
#include <QSignalBlocker>

#include "platform/qt/ControlAdapter.h"

namespace hm::qt {

namespace {

const QColor kDefaultButton(188, 188, 188);

QColor Fill(const ValueShown& v) {
    return v.number != 0.0 ? ColourOr(v.onColour, kDefaultButton.darker(125)) : ColourOr(v.offColour, kDefaultButton);
}

QWidget* Create(QWidget* parent, const panel::Control& c, int, InputSink input) {
    auto* b = new QPushButton(parent);
    b->setCheckable(true);
    b->setFocusPolicy(Qt::NoFocus);
    QObject::connect(b, &QPushButton::clicked, b,
                     [&c, input](bool checked) { input(panel::NumericLike(c.value, checked ? 1.0 : 0.0)); });
    return b;
}

void ApplyValue(QWidget* w, const panel::Control&, const ValueShown& v) {
    auto* b = static_cast<QPushButton*>(w);
    QSignalBlocker block(b);
    b->setChecked(v.number != 0.0);
    QPalette pal = b->palette();
    pal.setColor(QPalette::Button, Fill(v));
    GreyDisabled(pal);
    b->setPalette(pal);
}

void ApplyLook(QWidget* w, const panel::Control& c, LookParts& look) {
    look.palette.setColor(QPalette::ButtonText, look.text);
    // The fill of the present state, so that the look leaves the button's colour as it is.
    look.palette.setColor(QPalette::Button, Fill(ShownAsSwitch(c)));
    static_cast<QPushButton*>(w)->setText(ToQString(c.buttonText));
}

}  // namespace

const ControlAdapter kButtonAdapter{Create, ShownAsSwitch, ApplyValue, ApplyLook};

}  // namespace hm::qt
