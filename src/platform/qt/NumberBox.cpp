#include "platform/qt/NumberBox.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QValidator>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/qt/Look.h"
#include "platform/system/NumberText.h"

namespace hm::qt {

namespace {

constexpr int kFirstRepeatMs = 400;
constexpr int kRepeatMs = 60;

std::optional<double> FiniteNumber(const QString& text) {
    const std::optional<double> v = sys::ParseDouble(FromQString(text.trimmed()));
    return v && std::isfinite(*v) ? v : std::nullopt;
}

// Lets through what NumberBox::Check allows; a text left unfinished goes back
// to the number shown.
class NumberValidator : public QValidator {
  public:
    NumberValidator(QObject* parent, const QString& shown) : QValidator(parent), shown_(shown) {}
    State validate(QString& text, int&) const override { return NumberBox::Check(text); }
    void fixup(QString& text) const override { text = shown_; }

  private:
    const QString& shown_;
};

}  // namespace

NumberBox::NumberBox(QWidget* parent, std::function<void(double)> onInput)
    : QWidget(parent), edit_(new QLineEdit(this)), onInput_(std::move(onInput)) {
    edit_->setFrame(false);
    edit_->setValidator(new NumberValidator(edit_, shown_));
    edit_->installEventFilter(this);
    connect(edit_, &QLineEdit::editingFinished, this, [this] { editingDone(); });
    repeat_.setTimerType(Qt::CoarseTimer);
    connect(&repeat_, &QTimer::timeout, this, [this] {
        repeat_.setInterval(kRepeatMs);
        stepBy(heldStep_);
    });
    showNumber(number_);
}

NumberBox::~NumberBox() {
    // The text field and its validator go while what they refer to is still here.
    repeat_.stop();
    delete edit_;
}

QValidator::State NumberBox::Check(const QString& text) {
    if (FiniteNumber(text)) return QValidator::Acceptable;
    // Partial input on the way to a number: a sign, a point, an exponent.
    for (QChar c : text.trimmed())
        if (!((c >= u'0' && c <= u'9') || c == u'.' || c == u'-' || c == u'+' || c == u'e' || c == u'E'))
            return QValidator::Invalid;
    return QValidator::Intermediate;
}

void NumberBox::setLook(const Look& look) {
    look_ = look;
    edit_->setReadOnly(look.readOnly);
    edit_->setFocusPolicy(look.readOnly ? Qt::NoFocus : Qt::StrongFocus);
    if (!steps()) repeat_.stop();
    layoutField();
    showNumber(number_);
    update();
}

void NumberBox::setNumber(double number) { showNumber(number); }

void NumberBox::showNumber(double number) {
    number_ = number;
    fitText();
    update();  // the arrows that can step change with the number
}

void NumberBox::editingDone() {
    const QString text = edit_->text().trimmed();
    edit_->setModified(false);
    if (text == shown_ || look_.readOnly) return;  // left as it was: the number stays exactly as it is
    const std::optional<double> typed = FiniteNumber(text);
    if (!typed) {
        edit_->setText(shown_);
        return;
    }
    // The box shows what was typed until the model's answer (perhaps limited)
    // is written back; the same text again is no new entry.
    showNumber(*typed);
    if (onInput_) onInput_(*typed);
}

void NumberBox::stepBy(int steps) {
    if (!this->steps() || steps == 0 || !std::isfinite(number_)) return;
    const NumberLimits& l = look_.limits;
    const double next = std::clamp(number_ + steps * l.step, l.minimum, l.maximum);
    if (next == number_) return;
    showNumber(next);
    if (onInput_) onInput_(next);
}

QRect NumberBox::inner() const { return rect().adjusted(1, 1, -1, -1); }

QRect NumberBox::upArrow() const {
    if (!look_.arrows) return {};
    const QRect r = inner();
    return QRect(r.left(), r.top(), std::min(look_.arrowsWidth, r.width()), r.height() / 2);
}

QRect NumberBox::downArrow() const {
    if (!look_.arrows) return {};
    const QRect up = upArrow();
    return QRect(up.left(), up.bottom() + 1, up.width(), inner().bottom() - up.bottom());
}

QRect NumberBox::field() const {
    QRect r = inner();
    if (look_.arrows) r.setLeft(upArrow().right() + 2);  // one pixel of line between
    return r;
}

void NumberBox::layoutField() {
    edit_->setGeometry(field());
    fitText();
}

void NumberBox::fitText() {
    // A hidden box gets its resize event only when shown: its field follows its size here too.
    if (edit_->geometry() != field()) edit_->setGeometry(field());
    // The text field draws 2 pixels in from each side, and the cursor takes one.
    constexpr int kFieldMargins = 2 * 2 + 1;
    fit_.setBox(font(), edit_->contentsRect().width() - kFieldMargins);
    const NumberFit::Result shown = fit_.fit(look_.style, number_);
    shown_ = shown.text;
    if (edit_->font() != shown.font) edit_->setFont(shown.font);
    // While the user types, the text is theirs; their entry or leaving the field brings the number back.
    if (editing() || edit_->text() == shown_) return;
    edit_->setText(shown_);
    // A number that fits nowhere shows its sign and leading digits.
    if (!shown.whole) edit_->setCursorPosition(0);
}

void NumberBox::resizeEvent(QResizeEvent*) { layoutField(); }

void NumberBox::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::FontChange) fitText();
    if (e->type() == QEvent::EnabledChange && !isEnabled()) repeat_.stop();
}

void NumberBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QPalette& pal = palette();
    p.fillRect(rect(), pal.color(QPalette::Base));
    p.setPen(pal.color(QPalette::Dark));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    if (!look_.arrows) return;
    const QRect up = upArrow(), down = downArrow();
    const QColor button = pal.color(QPalette::Button);
    p.fillRect(up, heldStep_ > 0 ? button.darker(125) : button);
    p.fillRect(down, heldStep_ < 0 ? button.darker(125) : button);
    p.drawLine(up.right() + 1, up.top(), up.right() + 1, down.bottom());
    p.drawLine(up.left(), down.top(), up.right(), down.top());
    // The triangles: darker where no step is left in that direction.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const bool on = isEnabled() && steps();
    auto triangle = [&](const QRect& r, bool pointsUp, bool canStep) {
        const qreal w = std::max(2.0, std::min(r.width() - 2.0, (r.height() - 1.0) * 2.0) * 0.6);
        const qreal h = w / 2;
        const QPointF c = QRectF(r).center() + QPointF(0.5, pointsUp ? 0.5 : 0.0);
        const QPointF pts[3] = {
            pointsUp ? QPointF(c.x() - w / 2, c.y() + h / 2) : QPointF(c.x() - w / 2, c.y() - h / 2),
            pointsUp ? QPointF(c.x() + w / 2, c.y() + h / 2) : QPointF(c.x() + w / 2, c.y() - h / 2),
            pointsUp ? QPointF(c.x(), c.y() - h / 2) : QPointF(c.x(), c.y() + h / 2)};
        p.setBrush(on && canStep ? pal.color(QPalette::ButtonText) : button.darker(140));
        p.drawPolygon(pts, 3);
    };
    triangle(up, true, number_ < look_.limits.maximum);
    triangle(down, false, number_ > look_.limits.minimum);
}

void NumberBox::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || !steps()) return;
    const QPoint at = e->position().toPoint();
    heldStep_ = upArrow().contains(at) ? 1 : downArrow().contains(at) ? -1 : 0;
    if (heldStep_ == 0) return;
    edit_->setFocus(Qt::MouseFocusReason);
    stepBy(heldStep_);
    repeat_.start(kFirstRepeatMs);
    update();
}

void NumberBox::mouseReleaseEvent(QMouseEvent*) {
    repeat_.stop();
    if (heldStep_ != 0) update();
    heldStep_ = 0;
}

void NumberBox::wheelEvent(QWheelEvent* e) {
    const int notches = e->angleDelta().y() / 120;
    if (!steps() || notches == 0) {
        e->ignore();
        return;
    }
    stepBy(notches);
    e->accept();
}

bool NumberBox::eventFilter(QObject* watched, QEvent* e) {
    if (watched == edit_ && e->type() == QEvent::KeyPress && steps()) {
        switch (static_cast<QKeyEvent*>(e)->key()) {
            case Qt::Key_Up: stepBy(1); return true;
            case Qt::Key_Down: stepBy(-1); return true;
            case Qt::Key_PageUp: stepBy(10); return true;
            case Qt::Key_PageDown: stepBy(-10); return true;
            default: break;
        }
    }
    return QWidget::eventFilter(watched, e);
}

}  // namespace hm::qt
