// A string display marked `scrollBar`: its text as lines in a box with a
// vertical scroll bar.
#include "platform/qt/ControlAdapter.h"
#include "platform/qt/ScrollingText.h"

namespace hm::qt {

namespace {

const QColor kDefaultBase(250, 250, 250);

QWidget* Create(QWidget* parent, const panel::Control&, int scale, InputSink) {
    return new ScrollingText(parent, scale);
}

void ApplyValue(QWidget* w, const panel::Control&, const ValueShown& v) {
    static_cast<ScrollingText*>(w)->setShownText(ToQString(v.text));
}

void ApplyLook(QWidget*, const panel::Control& c, LookParts& look) {
    look.palette.setColor(QPalette::Text, look.text);
    look.palette.setColor(QPalette::Base, ColourOr(c.backgroundColour, kDefaultBase));
}

}  // namespace

const ControlAdapter kScrollingTextAdapter{Create, ShownAsText, ApplyValue, ApplyLook};

}  // namespace hm::qt
