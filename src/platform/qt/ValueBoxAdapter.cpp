// Arrays, records, time stamps and error records: no widget of their own yet,
// a framed box with the label over a short text of the value.
#include <QLabel>

#include "platform/qt/ControlAdapter.h"

namespace hm::qt {

namespace {

QWidget* Create(QWidget* parent, const panel::Control&, int, InputSink) {
    auto* l = new QLabel(parent);
    l->setTextFormat(Qt::PlainText);
    l->setFrameStyle(QFrame::Box | QFrame::Plain);
    l->setWordWrap(true);
    return l;
}

void ApplyValue(QWidget* w, const panel::Control&, const ValueShown& v) {
    static_cast<QLabel*>(w)->setText(ToQString(v.text));
}

void ApplyLook(QWidget* w, const panel::Control& c, LookParts& look) {
    ApplyLabelLook(w, c, look, Qt::AlignLeft | Qt::AlignTop);
}

}  // namespace

const ControlAdapter kValueBoxAdapter{Create, ShownAsLabelledText, ApplyValue, ApplyLook};

}  // namespace hm::qt
