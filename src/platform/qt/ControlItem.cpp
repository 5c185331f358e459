#include "platform/qt/ControlItem.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include <cmath>
#include <limits>
#include <type_traits>

#include "platform/qt/ChartWidget.h"
#include "platform/qt/ControlWidgets.h"
#include "platform/qt/Look.h"
#include "platform/qt/ScrollingText.h"
#include "platform/system/NumberText.h"

namespace hm::qt {

using panel::Kind;

namespace {

// Qt's own colours where a control keeps the look's colour.
const QColor kDefaultText(0, 0, 0);
const QColor kDefaultInputBase(250, 250, 250);
const QColor kDefaultButton(188, 188, 188);
const QColor kDefaultLampOn(0, 255, 0);
const QColor kDefaultLampOff(0, 80, 0);
const QColor kDefaultFill(0, 0, 255);
const QColor kDefaultTrack(179, 179, 179);
const QColor kDefaultPage(240, 240, 240);

std::string TwoDigits(int v) { return (v < 10 ? "0" : "") + sys::FormatInt(v); }

}  // namespace

std::string ValueText(const panel::Control& c) {
    return std::visit(
        [&](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, bool>) {
                return v ? "TRUE" : "FALSE";
            } else if constexpr (std::is_same_v<T, double>) {
                return c.decimals < 0 ? sys::FormatShortest(v) : sys::FormatFixed(v, c.decimals);
            } else if constexpr (std::is_integral_v<T>) {
                return c.decimals > 0 ? sys::FormatFixed(static_cast<double>(v), c.decimals)
                                      : sys::FormatInt(static_cast<int64_t>(v));
            } else if constexpr (std::is_same_v<T, std::string>) {
                return v;
            } else if constexpr (std::is_same_v<T, sys::TimeStamp>) {
                sys::DateTime d = sys::ToLocalDateTime(v);
                return sys::FormatInt(d.year) + "-" + TwoDigits(d.month) + "-" + TwoDigits(d.day) + " " +
                       TwoDigits(d.hour) + ":" + TwoDigits(d.minute) + ":" + TwoDigits(d.second);
            } else if constexpr (std::is_same_v<T, sys::ErrorRecord>) {
                return (v.status ? "error " : "no error ") + sys::FormatInt(v.code) + "\n" + v.source;
            } else if constexpr (std::is_same_v<T, std::vector<double>>) {
                return "[" + sys::FormatInt(static_cast<int64_t>(v.size())) + "]";
            } else {
                return {};
            }
        },
        c.value);
}

ControlItem::ControlItem(const panel::Control& control, int scale, InputCallback input)
    : control_(control), scale_(scale), input_(std::move(input)) {}

QFont ControlItem::fontFor(const panel::Font& f) {
    for (const auto& [key, font] : fonts_)
        if (key == f) return font;
    fonts_.emplace_back(f, ToQFont(f, scale_));
    return fonts_.back().second;
}

void ControlItem::input(const panel::Value& v) const {
    if (!updating_ && input_) input_(control_.label, v);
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
    switch (control_.kind) {
        case Kind::NumericDisplay:
        case Kind::StringDisplay:
        case Kind::ResourceName: {
            if (control_.scrollBar && control_.kind == Kind::StringDisplay) {
                widget_ = new ScrollingText(parent, scale_);
                break;
            }
            auto* l = new QLabel(parent);
            l->setTextFormat(Qt::PlainText);
            l->setWordWrap(control_.kind == Kind::StringDisplay);
            widget_ = l;
            break;
        }
        case Kind::NumericInput: {
            auto* b = new NumberBox(parent);
            b->setKeyboardTracking(false);
            b->setAccelerated(true);
            QObject::connect(b, &QDoubleSpinBox::valueChanged, b, [this](double v) {
                if (panel::NumericOf(control_.value) != v) input(panel::NumericLike(control_.value, v));
            });
            widget_ = b;
            break;
        }
        case Kind::StringInput: {
            auto* e = new QLineEdit(parent);
            QObject::connect(e, &QLineEdit::editingFinished, e, [this, e] {
                std::string text = FromQString(e->text());
                const std::string* now = std::get_if<std::string>(&control_.value);
                if (!now || *now != text) input(panel::Value{text});
            });
            widget_ = e;
            break;
        }
        case Kind::Button: {
            auto* b = new QPushButton(parent);
            b->setCheckable(true);
            b->setFocusPolicy(Qt::NoFocus);
            QObject::connect(b, &QPushButton::clicked, b,
                             [this](bool checked) { input(panel::NumericLike(control_.value, checked ? 1.0 : 0.0)); });
            widget_ = b;
            break;
        }
        case Kind::CircularLED:
        case Kind::SquareLED: widget_ = new LampWidget(control_.kind == Kind::CircularLED, parent); break;
        case Kind::CheckBox: {
            auto* b = new QCheckBox(parent);
            b->setFocusPolicy(Qt::NoFocus);
            QObject::connect(b, &QCheckBox::clicked, b,
                             [this](bool checked) { input(panel::NumericLike(control_.value, checked ? 1.0 : 0.0)); });
            widget_ = b;
            break;
        }
        case Kind::TextRing:
        case Kind::Enumeration: {
            auto* r = new RingBox(parent);
            r->setFocusPolicy(Qt::NoFocus);
            QObject::connect(r, &QComboBox::activated, r, [this](int index) {
                if (index >= 0 && panel::NumericOf(control_.value) != index)
                    input(panel::NumericLike(control_.value, index));
            });
            widget_ = r;
            break;
        }
        case Kind::Slide:
            widget_ = new SlideWidget(parent, [this](double x) {
                panel::Value v = panel::NumericLike(control_.value, x);
                if (panel::NumericOf(v) != panel::NumericOf(control_.value)) input(v);
            });
            break;
        case Kind::WaveformChart:
        case Kind::XYGraph:
            chart_ = new ChartWidget(parent, scale_);
            widget_ = chart_;
            break;
        case Kind::Picture: widget_ = new PictureWidget(parent, scale_); break;
        case Kind::TabControl:
            widget_ =
                new TabControlWidget(parent, [this](int page) { input(panel::NumericLike(control_.value, page)); });
            break;
        case Kind::Decoration: {
            auto* l = new QLabel(parent);
            l->setAttribute(Qt::WA_TransparentForMouseEvents);
            widget_ = l;
            break;
        }
        case Kind::Array:
        case Kind::Record:
        case Kind::TimeStampKind:
        case Kind::ErrorRecordKind: {
            // No widget of its own yet: a framed box with the label and a short text.
            auto* l = new QLabel(parent);
            l->setTextFormat(Qt::PlainText);
            l->setFrameStyle(QFrame::Box | QFrame::Plain);
            l->setWordWrap(true);
            widget_ = l;
            break;
        }
    }
    if (widget_) widget_->hide();
}

void ControlItem::setImage(const QImage& image) {
    auto* l = qobject_cast<QLabel*>(widget_.data());
    if (!l || control_.kind != Kind::Decoration) return;
    l->setPixmap(QPixmap::fromImage(image.scaled(image.width() * scale_, image.height() * scale_)));
}

void ControlItem::setShown(bool shown) {
    if (widget_) {
        if (widget_->isHidden() == shown) widget_->setVisible(shown);
    }
    if (caption_) caption_->setVisible(shown);
    const bool becameShown = shown && !shown_;
    shown_ = shown;
    if (becameShown) refreshChart();
}

uint64_t ControlItem::chartRevision() const {
    if (control_.chart) return control_.chart->revision();
    if (control_.xy) return control_.xy->revision;
    return 0;
}

void ControlItem::refreshChart() {
    if (!chart_ || !shown_) return;  // a hidden chart is drawn when it is shown again
    const uint64_t r = chartRevision() ^ (control_.revision << 32);
    if (r == chartSeen_) return;
    chartSeen_ = r;
    if (control_.kind == Kind::WaveformChart && control_.chart)
        chart_->draw(*control_.chart);
    else if (control_.kind == Kind::XYGraph && control_.xy)
        chart_->draw(*control_.xy);
}

void ControlItem::apply() {
    if (control_.revision == seen_) {
        refreshChart();
        return;
    }
    seen_ = control_.revision;
    updating_ = true;
    applyLook();
    applyValue();
    applyCaption();
    updating_ = false;
    refreshChart();
}

void ControlItem::applyValue() {
    QWidget* w = widget_;
    if (!w) return;
    const panel::Control& c = control_;
    const double number = panel::NumericOf(c.value);
    if (auto* t = dynamic_cast<ScrollingText*>(w)) {
        t->setShownText(ToQString(ValueText(c)));
        return;
    }
    switch (c.kind) {
        case Kind::NumericDisplay:
        case Kind::StringDisplay:
        case Kind::ResourceName: static_cast<QLabel*>(w)->setText(ToQString(ValueText(c))); break;
        case Kind::NumericInput: {
            auto* b = static_cast<NumberBox*>(w);
            QSignalBlocker block(b);
            if (b->value() != number || b->text().isEmpty()) b->setValue(number);
            break;
        }
        case Kind::StringInput: {
            auto* e = static_cast<QLineEdit*>(w);
            QString text = ToQString(ValueText(c));
            if (e->text() != text) {
                QSignalBlocker block(e);
                e->setText(text);
            }
            break;
        }
        case Kind::Button: {
            auto* b = static_cast<QPushButton*>(w);
            QSignalBlocker block(b);
            b->setChecked(number != 0.0);
            QPalette pal = b->palette();
            pal.setColor(QPalette::Button, number != 0.0 ? ColourOr(c.onColour, kDefaultButton.darker(125))
                                                         : ColourOr(c.offColour, kDefaultButton));
            b->setPalette(pal);
            break;
        }
        case Kind::CircularLED:
        case Kind::SquareLED:
            static_cast<LampWidget*>(w)->setLamp(number != 0.0, ColourOr(c.onColour, kDefaultLampOn),
                                                 ColourOr(c.offColour, kDefaultLampOff));
            break;
        case Kind::CheckBox: {
            auto* b = static_cast<QCheckBox*>(w);
            QSignalBlocker block(b);
            b->setChecked(number != 0.0);
            break;
        }
        case Kind::TextRing:
        case Kind::Enumeration: {
            auto* r = static_cast<RingBox*>(w);
            QSignalBlocker block(r);
            const int n = r->count();
            r->setCurrentIndex(number >= 0.0 && number < n ? static_cast<int>(number) : -1);
            break;
        }
        case Kind::Slide: static_cast<SlideWidget*>(w)->setSlideValue(number); break;
        case Kind::Picture:
            static_cast<PictureWidget*>(w)->setPicture(c.picture ? *c.picture : panel::PictureModel{},
                                                       ColourOr(c.backgroundColour, QColor(Qt::white)));
            break;
        case Kind::TabControl: static_cast<TabControlWidget*>(w)->setPage(static_cast<int>(number)); break;
        case Kind::Array:
        case Kind::Record:
        case Kind::TimeStampKind:
        case Kind::ErrorRecordKind: static_cast<QLabel*>(w)->setText(ToQString(c.label + "\n" + ValueText(c))); break;
        case Kind::WaveformChart:
        case Kind::XYGraph:
        case Kind::Decoration: break;
    }
}

void ControlItem::applyLook() {
    QWidget* w = widget_;
    if (!w) return;
    const panel::Control& c = control_;
    const int s = scale_;
    QRect geometry = ScaleRect(c.rect, s);
    const QFont font = fontFor(c.font);
    if (c.kind != Kind::Decoration) w->setFont(font);

    QPalette pal = QApplication::palette(w);
    const QColor text = ColourOr(c.textColour, kDefaultText);
    const bool ownBackground = c.backgroundColour != panel::kDefaultColour;
    const QColor background = ColourOr(c.backgroundColour, pal.color(QPalette::Window));

    switch (c.kind) {
        case Kind::NumericDisplay:
        case Kind::StringDisplay:
        case Kind::ResourceName:
        case Kind::Array:
        case Kind::Record:
        case Kind::TimeStampKind:
        case Kind::ErrorRecordKind: {
            if (dynamic_cast<ScrollingText*>(w)) {
                pal.setColor(QPalette::Text, text);
                pal.setColor(QPalette::Base, ColourOr(c.backgroundColour, kDefaultInputBase));
                break;
            }
            auto* l = static_cast<QLabel*>(w);
            pal.setColor(QPalette::WindowText, text);
            pal.setColor(QPalette::Window, background);
            l->setAutoFillBackground(ownBackground);
            const Qt::Alignment autoAlign =
                c.kind == Kind::NumericDisplay ? (Qt::AlignRight | Qt::AlignVCenter) : (Qt::AlignLeft | Qt::AlignTop);
            l->setAlignment(ToQAlign(c.textAlign, autoAlign));
            l->setIndent(l->alignment() & Qt::AlignHCenter ? 0 : 2 * s);
            break;
        }
        case Kind::NumericInput: {
            auto* b = static_cast<NumberBox*>(w);
            pal.setColor(QPalette::Text, text);
            pal.setColor(QPalette::Base, ColourOr(c.backgroundColour, kDefaultInputBase));
            pal.setColor(QPalette::Button, ColourOr(c.arrowsColour, kDefaultButton));
            b->setAlignment(ToQAlign(c.textAlign, Qt::AlignRight | Qt::AlignVCenter));
            b->setShownDecimals(c.decimals);
            b->setDecimals(c.decimals < 0 ? 9 : c.decimals);
            double lo = -std::numeric_limits<double>::max(), hi = std::numeric_limits<double>::max(), step = 1.0;
            std::visit(
                [&](const auto& v) {
                    using T = std::decay_t<decltype(v)>;
                    if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
                        lo = static_cast<double>(std::numeric_limits<T>::lowest());
                        hi = static_cast<double>(std::numeric_limits<T>::max());
                    }
                },
                c.value);
            if (c.dataRange && c.dataRange->maximum > c.dataRange->minimum) {
                lo = c.dataRange->minimum;
                hi = c.dataRange->maximum;
                if (c.dataRange->increment > 0.0) step = c.dataRange->increment;
            }
            b->setRange(lo, hi);
            b->setSingleStep(step);
            break;
        }
        case Kind::StringInput: {
            auto* e = static_cast<QLineEdit*>(w);
            pal.setColor(QPalette::Text, text);
            pal.setColor(QPalette::Base, ColourOr(c.backgroundColour, kDefaultInputBase));
            e->setAlignment(ToQAlign(c.textAlign, Qt::AlignLeft | Qt::AlignVCenter));
            e->setTextMargins(0, 0, 0, 0);
            break;
        }
        case Kind::Button: {
            auto* b = static_cast<QPushButton*>(w);
            pal.setColor(QPalette::ButtonText, text);
            b->setText(ToQString(c.buttonText));
            break;
        }
        case Kind::CheckBox: {
            auto* b = static_cast<QCheckBox*>(w);
            pal.setColor(QPalette::WindowText, text);
            b->setText(ToQString(c.buttonText));
            // The rectangle holds the box; its text runs on to the right.
            geometry.setWidth(std::max(geometry.width(), b->sizeHint().width()));
            break;
        }
        case Kind::TextRing:
        case Kind::Enumeration: {
            auto* r = static_cast<RingBox*>(w);
            pal.setColor(QPalette::ButtonText, text);
            if (ownBackground) pal.setColor(QPalette::Button, background);
            QStringList items;
            for (const auto& i : c.items) items << ToQString(i);
            QStringList now;
            for (int i = 0; i < r->count(); ++i) now << r->itemText(i);
            if (now != items) {
                QSignalBlocker block(r);
                r->clear();
                r->addItems(items);
            }
            r->setTextAlignment(ToQAlign(c.textAlign, Qt::AlignHCenter | Qt::AlignVCenter));
            break;
        }
        case Kind::Slide: {
            SlideWidget::Look look;
            look.scale = c.scale;
            look.fill = ColourOr(c.fillColour, kDefaultFill);
            look.track = ColourOr(c.trackColour, kDefaultTrack);
            look.scaleColour = ColourOr(c.scaleColour, kDefaultText);
            look.thumb = ColourOr(c.thumbColour, QColor(Qt::white));
            look.scaleFont = fontFor(c.scaleFont);
            look.trackHeight = geometry.height();
            look.indicator = c.indicator;
            static_cast<SlideWidget*>(w)->setLook(look);
            geometry.setHeight(SlideWidget::HeightFor(geometry.height(), look.scaleFont));
            break;
        }
        case Kind::TabControl: {
            TabControlWidget::Look look;
            look.tabs = c.items;
            look.page = ColourOr(c.backgroundColour, kDefaultPage);
            look.text = text;
            look.font = font;
            look.tabWidth = c.tabWidth * s;
            look.tabHeight = c.tabHeight * s;
            look.atBottom = c.tabsAtBottom;
            static_cast<TabControlWidget*>(w)->setLook(look);
            break;
        }
        case Kind::CircularLED:
        case Kind::SquareLED:
        case Kind::WaveformChart:
        case Kind::XYGraph:
        case Kind::Picture:
        case Kind::Decoration: break;
    }
    w->setPalette(pal);
    w->setGeometry(geometry);

    // A disabled control looks as usual but takes no input; a greyed one is drawn greyed.
    w->setEnabled(c.disabled != panel::kDisabledGreyed);
    const bool blockInput = c.disabled == panel::kDisabled || (c.indicator && c.kind != Kind::Slide);
    w->setAttribute(Qt::WA_TransparentForMouseEvents, blockInput || c.kind == Kind::Decoration);
}

void ControlItem::applyCaption() {
    if (!caption_) return;
    const panel::Control& c = control_;
    const int s = scale_;
    caption_->setText(ToQString(c.caption));
    caption_->setFont(fontFor(c.captionFont));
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
