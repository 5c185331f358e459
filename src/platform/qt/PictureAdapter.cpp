// Pictures: polygons on the control's background colour.
#include "platform/qt/ControlAdapter.h"
#include "platform/qt/ControlWidgets.h"

namespace hm::qt {

namespace {

// The control and the input sink go unused, so the widget sends nothing back.
QWidget* Create(QWidget* parent, const panel::Control&, int scale, InputSink) {
    return new PictureWidget(parent, scale);
}

// A value without a picture shows an empty PictureModel; the background is the control's colour,
// or white when it has none.
void ApplyValue(QWidget* w, const panel::Control& c, const ValueShown& v) {
    static_cast<PictureWidget*>(w)->setPicture(v.picture ? *v.picture : panel::PictureModel{},
                                               ColourOr(c.backgroundColour, QColor(Qt::white)));
}

}  // namespace

const ControlAdapter kPictureAdapter{Create, ShownAsPicture, ApplyValue, ApplyNoLook};

}  // namespace hm::qt
