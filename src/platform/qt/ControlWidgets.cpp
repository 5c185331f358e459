/*
 * Hand-painted Qt widgets for panel kinds that a stock widget does not cover: lamps, slides with a
 * scale, vector pictures, tab controls, and a combo box that fits its text into a short frame.
 * Each widget keeps the state it draws. A setter stores new state and calls update(), so drawing
 * happens only in paintEvent. Slides and tab controls report user input through the callback given
 * at construction and do not change their own state, so what they show moves only when the model
 * writes back. Lamps and slides draw greyed colours when disabled.
 */
#include "platform/qt/ControlWidgets.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include <algorithm>
#include <cmath>

#include "platform/qt/Look.h"
#include "platform/system/NumberText.h"

namespace hm::qt {

// ---- LampWidget

LampWidget::LampWidget(bool round, QWidget* parent) : QWidget(parent), round_(round) {
    // Lets the parent show through the corners around a round lamp.
    setAttribute(Qt::WA_TranslucentBackground);
}

void LampWidget::setLamp(bool on, QColor onColour, QColor offColour) {
    // Unchanged state returns early, so rewriting the same lamp causes no repaint.
    if (on == on_ && onColour == onColour_ && offColour == offColour_) return;
    on_ = on;
    onColour_ = onColour;
    offColour_ = offColour;
    update();
}

void LampWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, round_);
    QColor fill = on_ ? onColour_ : offColour_;
    if (!isEnabled()) fill = GreyedBackground(fill);
    // The outline is a darker shade of the fill, so the lamp keeps an edge in any colour.
    p.setPen(QPen(fill.darker(160), 1));
    p.setBrush(fill);
    // The half-pixel inset keeps the 1-pixel pen's line inside the widget's bounds.
    QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (round_)
        p.drawEllipse(r);
    else
        p.drawRect(r);
}

// ---- SlideWidget

SlideWidget::SlideWidget(QWidget* parent, std::function<void(double)> onInput)
    : QWidget(parent), onInput_(std::move(onInput)) {
    setAttribute(Qt::WA_TranslucentBackground);
}

int SlideWidget::HeightFor(int trackHeight, const QFont& scaleFont) {
    // The track, then 3 pixels for the tick marks, which paintEvent draws from the track's bottom
    // down 2 pixels, then one line of scale text.
    return trackHeight + 3 + QFontMetrics(scaleFont).height();
}

void SlideWidget::setLook(const Look& look) {
    look_ = look;
    update();
}

void SlideWidget::setSlideValue(double v) {
    if (v == value_) return;
    value_ = v;
    update();
}

int SlideWidget::xOf(double v) const {
    const double lo = look_.scale.minimum, hi = look_.scale.maximum;
    // An empty or reversed scale, or a NaN or infinite value, maps to the left edge.
    if (!(hi > lo) || !std::isfinite(v)) return 0;
    // Values beyond the scale clamp to its ends. For a scale of 0 to 10 on a width of 101, 2.5
    // gives f = 0.25 and x = 25.
    double f = std::clamp((v - lo) / (hi - lo), 0.0, 1.0);
    return static_cast<int>(std::lround(f * (width() - 1)));
}

double SlideWidget::valueAt(int x) const {
    const double lo = look_.scale.minimum, hi = look_.scale.maximum;
    // A width of 0 or 1 would divide by zero, so the minimum is returned instead.
    if (width() <= 1) return lo;
    // This is the inverse of xOf: x = 50 on a width of 101 with a scale of 0 to 10 gives 5.
    double f = std::clamp(static_cast<double>(x) / (width() - 1), 0.0, 1.0);
    return lo + f * (hi - lo);
}

void SlideWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const bool on = isEnabled();
    const auto shade = [on](const QColor& c) { return on ? c : GreyedBackground(c); };
    const int th = std::min(look_.trackHeight, height());
    const QRect track(0, 0, width(), th);
    p.fillRect(track, shade(look_.track));
    const int vx = xOf(value_);
    if (vx > 0) p.fillRect(QRect(0, 0, vx, th), shade(look_.fill));
    p.setPen(shade(look_.thumb));
    p.drawRect(track.adjusted(0, 0, -1, -1));
    // The thumb is 3 pixels wide and centred on the value, with its left edge held at 0.
    p.fillRect(QRect(std::max(0, vx - 1), 0, 3, th), shade(look_.thumb));

    // Scale: markers from the first marker on, every step, with their labels.
    const auto& s = look_.scale;
    // An empty range has no scale. The track and thumb above are still drawn.
    if (!(s.maximum > s.minimum)) return;
    p.setFont(look_.scaleFont);
    p.setPen(look_.scaleColour);
    QFontMetrics fm(look_.scaleFont);
    std::vector<double> marks;
    if (s.markerStep > 0.0) {
        double first = s.markerStart;
        // Moves the first marker up to the first step at or above the minimum: a start of 0, step
        // 3 and minimum 5 give ceil(5/3) = 2, so the first marker is 6.
        if (first < s.minimum) first += std::ceil((s.minimum - first) / s.markerStep) * s.markerStep;
        // A tolerance of a billionth of a step lets the last marker in despite rounding in the
        // repeated additions. The cap of 100 bounds the loop when the step is tiny.
        for (double m = first; m <= s.maximum + s.markerStep * 1e-9 && marks.size() < 100; m += s.markerStep)
            marks.push_back(m);
    } else {
        // With no step, only the two ends are marked.
        marks = {s.minimum, s.maximum};
    }
    int lastRight = -1000;
    for (double m : marks) {
        int x = xOf(m);
        p.drawLine(x, th, x, th + 2);
        // Rounding residue near zero, tiny against the range, prints as "0".
        double shown = std::fabs(m) < 1e-12 * (s.maximum - s.minimum) ? 0.0 : m;
        // Whole values under 1e15 print as integers; any other value prints as its shortest text.
        QString text = ToQString(std::floor(shown) == shown && std::fabs(shown) < 1e15
                                     ? sys::FormatInt(static_cast<int64_t>(shown))
                                     : sys::FormatShortest(shown));
        int w = fm.horizontalAdvance(text);
        // A label is centred on its marker but kept inside the widget.
        int left = std::clamp(x - w / 2, 0, std::max(0, width() - w));
        // A label that starts within 2 pixels of the previous label's right end is skipped.
        // lastRight starts far left, so the first label is always drawn.
        if (left <= lastRight + 2) continue;  // no overlapping labels
        p.drawText(QRect(left, th + 2, w, fm.height()), Qt::AlignCenter, text);
        lastRight = left + w;
    }
}

void SlideWidget::mousePressEvent(QMouseEvent* e) {
    // An indicator takes no input, and only the left button counts.
    if (look_.indicator || e->button() != Qt::LeftButton) return;
    // Press and drag both report the value under the cursor. The shown value changes only when
    // setSlideValue is called.
    if (onInput_) onInput_(valueAt(static_cast<int>(e->position().x())));
}

void SlideWidget::mouseMoveEvent(QMouseEvent* e) {
    if (look_.indicator || !(e->buttons() & Qt::LeftButton)) return;
    if (onInput_) onInput_(valueAt(static_cast<int>(e->position().x())));
}

// ---- PictureWidget

PictureWidget::PictureWidget(QWidget* parent, int scale) : QWidget(parent), scale_(scale) {}

void PictureWidget::setPicture(const panel::PictureModel& picture, QColor background) {
    picture_ = picture;
    background_ = background;
    update();
}

void PictureWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // An invalid colour leaves the area unfilled, so whatever lies behind shows.
    if (background_.isValid()) p.fillRect(rect(), background_);
    p.setRenderHint(QPainter::Antialiasing);
    // Points are in unscaled panel units, and the painter's scale maps them to pixels.
    p.scale(scale_, scale_);
    for (const auto& poly : picture_.polygons) {
        if (poly.points.empty()) continue;
        QPolygonF pts;
        for (auto [x, y] : poly.points) pts << QPointF(x, y);
        QColor c = ToQColor(poly.colour);
        p.setPen(QPen(c, std::max(1, poly.penWidth)));
        // A filled shape is drawn closed; an unfilled one is an open polyline.
        if (poly.filled) {
            p.setBrush(c);
            p.drawPolygon(pts);
        } else {
            p.setBrush(Qt::NoBrush);
            p.drawPolyline(pts);
        }
    }
}

// ---- TabControlWidget

TabControlWidget::TabControlWidget(QWidget* parent, std::function<void(int)> onInput)
    : QWidget(parent), onInput_(std::move(onInput)) {}

void TabControlWidget::setLook(const Look& look) {
    look_ = look;
    update();
}

void TabControlWidget::setPage(int page) {
    if (page == page_) return;
    page_ = page;
    update();
}

QRect TabControlWidget::tabRect(int i) const {
    const int n = static_cast<int>(look_.tabs.size());
    if (n == 0) return {};
    // Without a fixed width, the tabs share the widget's width evenly: 300 pixels and 3 tabs give
    // 100 each.
    const int w = look_.tabWidth > 0 ? look_.tabWidth : width() / n;
    const int y = look_.atBottom ? height() - look_.tabHeight : 0;
    return QRect(i * w, y, w, look_.tabHeight);
}

void TabControlWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int th = look_.tabHeight;
    const QRect pageArea = look_.atBottom ? QRect(0, 0, width(), height() - th) : QRect(0, th, width(), height() - th);
    p.fillRect(pageArea, look_.page);

    const QColor edge = look_.page.lighter(220);
    const QColor idle = look_.page.darker(170);
    p.setFont(look_.font);
    for (int i = 0; i < static_cast<int>(look_.tabs.size()); ++i) {
        QRect r = tabRect(i);
        const bool current = i == page_;
        // The tab in front joins its page; the others sit back, darker.
        QRect body = current ? r : (look_.atBottom ? r.adjusted(1, 0, -1, -2) : r.adjusted(1, 2, -1, 0));
        p.fillRect(body, current ? look_.page : idle);
        p.setPen(edge);
        if (look_.atBottom) {
            p.drawLine(body.left(), body.top(), body.left(), body.bottom());
            p.drawLine(body.left(), body.bottom(), body.right(), body.bottom());
            p.drawLine(body.right(), body.top(), body.right(), body.bottom());
            // Only a back tab gets a line on the side facing the page, so the front tab runs into
            // its page.
            if (!current) p.drawLine(r.left(), r.top(), r.right(), r.top());
        } else {
            p.drawLine(body.left(), body.bottom(), body.left(), body.top());
            p.drawLine(body.left(), body.top(), body.right(), body.top());
            p.drawLine(body.right(), body.top(), body.right(), body.bottom());
            if (!current) p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
        }
        QFont f = look_.font;
        f.setBold(current);
        p.setFont(f);
        p.setPen(current ? look_.text : look_.text.darker(130));
        p.drawText(body, Qt::AlignCenter, ToQString(look_.tabs[static_cast<size_t>(i)]));
    }
}

void TabControlWidget::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    for (int i = 0; i < static_cast<int>(look_.tabs.size()); ++i)
        if (tabRect(i).contains(e->position().toPoint())) {
            // A click on the current tab reports nothing, and a click outside every tab is
            // ignored. The page shown changes only through setPage.
            if (i != page_ && onInput_) onInput_(i);
            return;
        }
}

// ---- RingBox

QRect RingBox::textArea(const QStyleOptionComboBox& opt) const {
    // The style's edit field keeps a margin that a short box cannot spare: the
    // text may take the whole inside of the frame up to the arrow, but for a
    // pixel off each.
    const QStyle* s = style();
    // Left of the text is at most 1 pixel inside the frame, and right is at least 2 pixels before
    // the arrow; each takes the wider of that and the style's own edit field.
    const int frame = opt.frame ? s->pixelMetric(QStyle::PM_ComboBoxFrameWidth, &opt, this) : 0;
    const QRect field = s->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
    const QRect arrow = s->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxArrow, this);
    return QRect(QPoint(std::min(field.left(), frame + 1), field.top()),
                 QPoint(std::max(field.right(), arrow.left() - 2), field.bottom()));
}

const FittedText& RingBox::fitted(const QString& text, int room) {
    // FitText runs again only when the text, the room or the font changed, since paintEvent runs
    // often.
    if (text != fittedText_ || room != fittedRoom_ || font() != fittedFor_) {
        fitted_ = FitText(text, font(), room);
        fittedText_ = text;
        fittedRoom_ = room;
        fittedFor_ = font();
    }
    return fitted_;
}

void RingBox::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    const QString text = opt.currentText;
    // Clearing the text and icon makes the style draw only the frame and arrow. The text is then
    // drawn by hand below, into the wider area.
    opt.currentText.clear();
    opt.currentIcon = QIcon();
    p.drawComplexControl(QStyle::CC_ComboBox, opt);
    if (text.isEmpty()) return;
    const QRect area = textArea(opt);
    const FittedText& shown = fitted(text, area.width());
    p.setFont(shown.font);
    // Uses the active or the disabled colour group to match the enabled state.
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    // A text that fits nowhere shows its start.
    const Qt::Alignment align = shown.whole ? align_ : Qt::AlignLeft;
    p.drawText(area, (align & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter, text);
}

}  // namespace hm::qt
