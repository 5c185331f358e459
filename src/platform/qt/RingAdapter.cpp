// Text rings and enumerations: a drop-down of the items; a value beyond them
// shows no text.
#include <QSignalBlocker>
#include <QStringList>

#include "platform/qt/ControlAdapter.h"
#include "platform/qt/ControlWidgets.h"

namespace hm::qt {

namespace {

QWidget* Create(QWidget* parent, const panel::Control& c, int, InputSink input) {
    auto* r = new RingBox(parent);
    r->setFocusPolicy(Qt::NoFocus);
    // activated comes from the user's choice, not from setCurrentIndex. An index of -1 or the
    // index the model already holds sends nothing.
    QObject::connect(r, &QComboBox::activated, r, [&c, input](int index) {
        if (index >= 0 && panel::NumericOf(c.value) != index) input(panel::NumericLike(c.value, index));
    });
    return r;
}

void ApplyValue(QWidget* w, const panel::Control&, const ValueShown& v) {
    auto* r = static_cast<RingBox*>(w);
    QSignalBlocker block(r);
    // Values outside [0, count) choose -1, which shows no text; 2.7 truncates to 2. The blocker
    // keeps this programmatic change silent.
    r->setCurrentIndex(v.number >= 0.0 && v.number < r->count() ? static_cast<int>(v.number) : -1);
}

void ApplyLook(QWidget* w, const panel::Control& c, LookParts& look) {
    auto* r = static_cast<RingBox*>(w);
    // The background is set only when the control has its own colour, so otherwise the palette's
    // button colour stays.
    look.palette.setColor(QPalette::ButtonText, look.text);
    if (look.ownBackground) look.palette.setColor(QPalette::Button, look.background);
    QStringList items;
    for (const auto& i : c.items) items << ToQString(i);
    QStringList now;
    for (int i = 0; i < r->count(); ++i) now << r->itemText(i);
    // The item list is rebuilt only when its texts differ, so an unchanged list keeps its current
    // index. The blocker keeps the rebuild from emitting signals.
    if (now != items) {
        QSignalBlocker block(r);
        r->clear();
        r->addItems(items);
    }
    r->setTextAlignment(ToQAlign(c.textAlign, Qt::AlignHCenter | Qt::AlignVCenter));
}

}  // namespace

const ControlAdapter kRingAdapter{Create, ShownAsRingIndex, ApplyValue, ApplyLook};

}  // namespace hm::qt
