// Slides: a track filled up to the value with a scale below; one used as an
// indicator takes no input but still shows its value.
#include "platform/qt/ControlAdapter.h"
#include "platform/qt/ControlWidgets.h"

namespace hm::qt {

namespace {

const QColor kDefaultFill(0, 0, 255);
const QColor kDefaultTrack(179, 179, 179);
const QColor kDefaultScale(0, 0, 0);

QWidget* Create(QWidget* parent, const panel::Control& c, int, InputSink input) {
    return new SlideWidget(parent, [&c, input](double x) {
        panel::Value v = panel::NumericLike(c.value, x);
        if (panel::NumericOf(v) != panel::NumericOf(c.value)) input(v);
    });
}

void ApplyValue(QWidget* w, const panel::Control&, const ValueShown& v) {
    static_cast<SlideWidget*>(w)->setSlideValue(v.number);
}

void ApplyLook(QWidget* w, const panel::Control& c, LookParts& look) {
    SlideWidget::Look slide;
    slide.scale = c.scale;
    slide.fill = ColourOr(c.fillColour, kDefaultFill);
    slide.track = ColourOr(c.trackColour, kDefaultTrack);
    slide.scaleColour = ColourOr(c.scaleColour, kDefaultScale);
    slide.thumb = ColourOr(c.thumbColour, QColor(Qt::white));
    slide.scaleFont = look.fonts.font(c.scaleFont);
    slide.trackHeight = look.geometry.height();
    slide.indicator = c.indicator;
    static_cast<SlideWidget*>(w)->setLook(slide);
    look.geometry.setHeight(SlideWidget::HeightFor(look.geometry.height(), slide.scaleFont));
    // The widget itself refuses input as an indicator.
    look.blockInput = c.disabled == panel::kDisabled;
}

}  // namespace

const ControlAdapter kSlideAdapter{Create, ShownAsNumber, ApplyValue, ApplyLook};

}  // namespace hm::qt
