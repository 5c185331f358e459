// Numeric and string displays and resource names: a label with the value's
// text; a number shows whole, with its sign, however wide (NumberLabel).
#include <QLabel>

#include "platform/qt/ControlAdapter.h"
#include "platform/qt/NumberLabel.h"

namespace hm::qt {

using panel::Kind;

namespace {

// Numeric displays get a NumberLabel; the other kinds get a plain-text QLabel. Only string
// displays wrap, so a resource name stays on one line.
QWidget* Create(QWidget* parent, const panel::Control& c, int, InputSink) {
    if (c.kind == Kind::NumericDisplay) return new NumberLabel(parent);
    auto* l = new QLabel(parent);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(c.kind == Kind::StringDisplay);
    return l;
}

// The static casts rely on Create having made the widget that matches the kind. A numeric display
// takes its number from the control's value, not from the shown text, so that NumberLabel fits the
// number itself.
void ApplyValue(QWidget* w, const panel::Control& c, const ValueShown& v) {
    if (c.kind == Kind::NumericDisplay)
        static_cast<NumberLabel*>(w)->setNumber(panel::NumericOf(c.value));
    else
        static_cast<QLabel*>(w)->setText(ToQString(v.text));
}

void ApplyLook(QWidget* w, const panel::Control& c, LookParts& look) {
    // For Auto alignment, numbers sit right and vertically centred, and text sits left at the top.
    const Qt::Alignment autoAlign =
        c.kind == Kind::NumericDisplay ? (Qt::AlignRight | Qt::AlignVCenter) : (Qt::AlignLeft | Qt::AlignTop);
    ApplyLabelLook(w, c, look, autoAlign);
    if (c.kind == Kind::NumericDisplay) {
        auto* l = static_cast<NumberLabel*>(w);
        // This comes after ApplyLabelLook so that the number keeps the alignment just resolved.
        l->setLook(look.font, NumberStyleOf(c), l->alignment());
    }
}

}  // namespace

void ApplyLabelLook(QWidget* w, const panel::Control& c, LookParts& look, Qt::Alignment autoAlign) {
    auto* l = static_cast<QLabel*>(w);
    look.palette.setColor(QPalette::WindowText, look.text);
    look.palette.setColor(QPalette::Window, look.background);
    l->setAutoFillBackground(look.ownBackground);
    l->setAlignment(ToQAlign(c.textAlign, autoAlign));
    // The indent is 2 panel pixels off a side edge, for example 4 pixels at scale 2, and none when
    // the text is centred.
    l->setIndent(l->alignment() & Qt::AlignHCenter ? 0 : 2 * look.scale);
}

const ControlAdapter kDisplayAdapter{Create, ShownAsText, ApplyValue, ApplyLook};

}  // namespace hm::qt
