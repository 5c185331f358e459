#include "platform/qt/ControlItem.h"

#include <QApplication>

#include "platform/qt/ChartWidget.h"
#include "platform/system/Clock.h"

namespace hm::qt {

namespace {

const QColor kDefaultText(0, 0, 0);

std::pair<uint64_t, uint64_t> ChartRevision(const panel::Control& c) {
    const uint64_t model = c.chart ? c.chart->revision() : c.xy ? c.xy->revision : 0;
    return {model, c.revision};
}

}  // namespace

ControlItem::ControlItem(const panel::Control& control, int scale, InputCallback input)
    : control_(control), adapter_(AdapterFor(control)), scale_(scale), fonts_(scale), input_(std::move(input)) {}

void ControlItem::input(const panel::Value& v) {
    if (updating_ || !input_) return;
    // The widget may show what the user did rather than what the model made
    // of it (a typed number beyond its limits): the value goes in again at
    // the next apply, even when the model's value stays the same.
    value_.reset();
    input_(control_.label, v);
}

void ControlItem::createCaption(QWidget* parent) {
    if (control_.hiddenState || control_.caption.empty()) return;
    caption_ = new QLabel(parent);
    caption_->setTextFormat(Qt::PlainText);
    caption_->setAttribute(Qt::WA_TransparentForMouseEvents);
    caption_->hide();
}

void ControlItem::createWidget(QWidget* parent) {
    if (control_.hiddenState) return;
    widget_ = adapter_.create(parent, control_, scale_, [this](const panel::Value& v) { input(v); });
    if (!widget_) return;
    chart_ = dynamic_cast<ChartWidget*>(widget_.data());
    widget_->hide();
}

void ControlItem::setImage(const QImage& image) {
    auto* l = qobject_cast<QLabel*>(widget_.data());
    if (!l || control_.kind != panel::Kind::Decoration) return;
    l->setPixmap(QPixmap::fromImage(image.scaled(image.width() * scale_, image.height() * scale_)));
}

void ControlItem::setShown(bool shown) {
    if (widget_) {
        if (widget_->isHidden() == shown) widget_->setVisible(shown);
    }
    if (caption_) caption_->setVisible(shown);
    shown_ = shown;
}

void ControlItem::refreshChart(uint32_t nowMs) {
    if (!chart_ || !shown_) return;  // a hidden chart is drawn when it is shown again
    const auto revision = ChartRevision(control_);
    if (chartSeen_ == revision) return;
    if (chartSeen_ && sys::TicksSince(nowMs, chartDrawnMs_) < kChartFrameMs) return;  // drawn at a later call
    chartSeen_ = revision;
    chartDrawnMs_ = nowMs;
    if (control_.kind == panel::Kind::WaveformChart && control_.chart)
        chart_->draw(*control_.chart);
    else if (control_.kind == panel::Kind::XYGraph && control_.xy)
        chart_->draw(*control_.xy);
    ++writes_.charts;
}

std::optional<uint32_t> ControlItem::chartFrameIn(uint32_t nowMs) const {
    if (!chart_ || !shown_ || chartSeen_ == ChartRevision(control_)) return std::nullopt;
    const uint32_t since = sys::TicksSince(nowMs, chartDrawnMs_);
    return chartSeen_ && since < kChartFrameMs ? kChartFrameMs - since : 0;
}

bool ControlItem::apply() {
    if (control_.revision == seen_) return false;
    seen_ = control_.revision;
    if (!widget_) return true;
    LookShown look = LookOf(control_);
    const bool lookChanged = look_ != look;
    ValueShown value = adapter_.shown(control_);
    // A look starts from the application's palette, so the value goes in again after it.
    const bool valueChanged = lookChanged || value_ != value;
    updating_ = true;
    if (lookChanged) {
        applyLook();
        applyCaption();
        look_ = std::move(look);
        ++writes_.looks;
    }
    if (valueChanged) {
        adapter_.applyValue(widget_, control_, value);
        value_ = std::move(value);
        ++writes_.values;
    }
    updating_ = false;
    return true;
}

void ControlItem::applyLook() {
    QWidget* w = widget_;
    const panel::Control& c = control_;
    const QPalette app = QApplication::palette(w);
    LookParts look{.scale = scale_,
                   .fonts = fonts_,
                   .font = fonts_.font(c.font),
                   .palette = app,
                   .text = ColourOr(c.textColour, kDefaultText),
                   .background = ColourOr(c.backgroundColour, app.color(QPalette::Window)),
                   .ownBackground = c.backgroundColour != panel::kDefaultColour,
                   .geometry = ScaleRect(c.rect, scale_),
                   .blockInput = c.disabled == panel::kDisabled || c.indicator};
    if (adapter_.usesFont) w->setFont(look.font);
    adapter_.applyLook(w, c, look);
    GreyDisabled(look.palette);
    w->setPalette(look.palette);
    w->setGeometry(look.geometry);
    // A disabled control looks as usual but takes no input; a greyed one is drawn greyed.
    w->setEnabled(c.disabled != panel::kDisabledGreyed);
    w->setAttribute(Qt::WA_TransparentForMouseEvents, look.blockInput);
}

void ControlItem::applyCaption() {
    if (!caption_) return;
    const panel::Control& c = control_;
    const int s = scale_;
    caption_->setText(ToQString(c.caption));
    caption_->setFont(fonts_.font(c.captionFont));
    QPalette pal = caption_->palette();
    pal.setColor(QPalette::WindowText, ColourOr(c.captionColour, kDefaultText));
    caption_->setPalette(pal);
    Qt::Alignment h = ToQAlign(c.captionAlign, Qt::AlignLeft) & Qt::AlignHorizontal_Mask;
    caption_->setAlignment(h | Qt::AlignTop);
    QRect r(c.rect.x + c.captionRect.x, c.rect.y + c.captionRect.y, c.captionRect.width, c.captionRect.height);
    QRect g = ScaleRect({r.x(), r.y(), r.width(), r.height()}, s);
    const QSize hint = caption_->sizeHint();
    if (c.captionRect.width <= 0) g.setWidth(hint.width());
    if (c.captionRect.height <= 0) g.setHeight(hint.height());
    // A caption box narrower than its text (the nominal sizes are tight) grows
    // away from its aligned edge rather than clipping the text.
    if (g.width() < hint.width()) {
        int grow = hint.width() - g.width();
        if (h & Qt::AlignRight)
            g.setLeft(g.left() - grow);
        else if (h & Qt::AlignHCenter)
            g.adjust(-grow / 2, 0, grow - grow / 2, 0);
        else
            g.setRight(g.right() + grow);
    }
    if (g.height() < hint.height()) g.setHeight(hint.height());
    caption_->setGeometry(g);
}

}  // namespace hm::qt
