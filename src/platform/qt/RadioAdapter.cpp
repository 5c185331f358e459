// Enumerations with radio dots: a group of radio buttons on the control's
// background colour; a value beyond the items marks no dot.
#include "platform/qt/ControlAdapter.h"
#include "platform/qt/RadioGroup.h"
#include "platform/qt/RadioPlaces.h"

namespace hm::qt {

namespace {

// Dot fill, edge and mark colours are fixed here and are not taken from the control.
const QColor kDotFill(250, 250, 250);
const QColor kDotEdge(90, 90, 90);
const QColor kMark(0, 0, 0);

// The callback holds the control by reference, so it compares against the model's value at the
// moment of the press. It sends input only when the pressed index differs from that value,
// building the new value from the current one with NumericLike.
QWidget* Create(QWidget* parent, const panel::Control& c, int, InputSink input) {
    auto* r = new RadioGroup(parent, [&c, input](int index) {
        if (panel::NumericOf(c.value) != index) input(panel::NumericLike(c.value, index));
    });
    r->setFocusPolicy(Qt::NoFocus);
    return r;
}

void ApplyValue(QWidget* w, const panel::Control&, const ValueShown& v) {
    // The number is cut to an int. RadioGroup then marks no dot for an index outside its items.
    static_cast<RadioGroup*>(w)->setChosen(static_cast<int>(v.number));
}

void ApplyLook(QWidget* w, const panel::Control& c, LookParts& look) {
    RadioGroup::Look r;
    // RadioPlacesOf gives one place per item that has a dot, in item order. So the count of items
    // pushed so far is the index of this place's item, and items without a dot get no entry.
    for (const RadioPlace& place : RadioPlacesOf(c)) {
        const size_t i = r.items.size();
        r.items.push_back({ToQString(c.items[i]), ScaleRect(place.dot, look.scale), ScaleRect(place.text, look.scale)});
    }
    r.background = look.background;
    r.text = look.text;
    r.dotFill = kDotFill;
    r.dotEdge = kDotEdge;
    r.mark = kMark;
    r.font = look.font;
    static_cast<RadioGroup*>(w)->setLook(r);
}

}  // namespace

const ControlAdapter kRadioAdapter{Create, ShownAsRingIndex, ApplyValue, ApplyLook};

}  // namespace hm::qt
