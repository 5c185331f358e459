// Round and square lamps in their on or off colour.
#include "platform/qt/ControlAdapter.h"
#include "platform/qt/ControlWidgets.h"

namespace hm::qt {

namespace {

// Used where the value leaves a colour at kDefaultColour, through ColourOr.
const QColor kDefaultLampOn(0, 255, 0);
const QColor kDefaultLampOff(0, 80, 0);

QWidget* Create(QWidget* parent, const panel::Control& c, int, InputSink) {
    // Only CircularLED is round; every other kind draws square.
    return new LampWidget(c.kind == panel::Kind::CircularLED, parent);
}

void ApplyValue(QWidget* w, const panel::Control&, const ValueShown& v) {
    // Any non-zero number lights the lamp, 0.5 as well as 1.
    static_cast<LampWidget*>(w)->setLamp(v.number != 0.0, ColourOr(v.onColour, kDefaultLampOn),
                                         ColourOr(v.offColour, kDefaultLampOff));
}

}  // namespace

const ControlAdapter kLampAdapter{Create, ShownAsSwitch, ApplyValue, ApplyNoLook};

}  // namespace hm::qt
