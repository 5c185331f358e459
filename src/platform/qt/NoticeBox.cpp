#include "platform/qt/NoticeBox.h"

#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace hm::qt {

namespace {

// The widest a notice's text gets before it wraps, in average characters: a
// line about as long as the panel is wide reads at a glance.
constexpr int kLineCharacters = 36;

int Ceil(double v) { return static_cast<int>(std::ceil(v)); }

}  // namespace

NoticeBox::NoticeBox(const QString& text)
    : text_(new QTextEdit(this)), sign_(new QLabel(this)), layout_(new QVBoxLayout(this)) {
    // The text as a label shows it, on the window's background, but wrapped
    // within words too long for a line and scrolled when the box is too short.
    text_->setReadOnly(true);
    text_->setFrameShape(QFrame::NoFrame);
    text_->setFocusPolicy(Qt::NoFocus);
    text_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text_->setLineWrapMode(QTextEdit::WidgetWidth);
    text_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    text_->document()->setDocumentMargin(0);
    text_->setPlainText(text);
    QPalette palette = text_->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    text_->setPalette(palette);
    sign_->hide();

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->setCenterButtons(true);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    ok_->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(sign_, 0, Qt::AlignTop);
    row->addWidget(text_, 1);
    layout_->addLayout(row);
    layout_->addWidget(buttons);

    setWindowModality(Qt::ApplicationModal);  // before the flags: it resets them
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

QString NoticeBox::text() const { return text_->toPlainText(); }

void NoticeBox::showCriticalSign() {
    const int side = 2 * QFontMetrics(font()).height();
    sign_->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, this).pixmap(side, side));
    sign_->show();
}

void NoticeBox::fitTo(QSize room) {
    if (room.isEmpty()) room = QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    const QFontMetrics metrics(font());
    const int gap = std::max(4, metrics.height() / 2);
    layout_->setContentsMargins(gap, gap, gap, gap);
    layout_->setSpacing(gap);
    if (auto* row = qobject_cast<QHBoxLayout*>(layout_->itemAt(0)->layout())) row->setSpacing(gap);

    // The text laid out as the view lays it out, in the box's font, apart
    // from the view so that nothing of an earlier font or width stays.
    QTextDocument document;
    document.setDocumentMargin(0);
    document.setDefaultFont(font());
    document.setDefaultTextOption(text_->document()->defaultTextOption());
    document.setPlainText(text());
    int longest = 1;
    for (const QString& line : text().split(QLatin1Char('\n')))
        longest = std::max(longest, metrics.horizontalAdvance(line) + 1);
    const auto heightAt = [&](int width) {
        document.setTextWidth(width);
        return Ceil(document.size().height());
    };

    // What the box needs beside the text: its margins, the sign, OK's row.
    const QWidget* buttons = ok_->parentWidget();
    const int signWidth = sign_->isHidden() ? 0 : sign_->sizeHint().width() + gap;
    const int besideText = 2 * gap + signWidth;
    const int belowText = 3 * gap + buttons->sizeHint().height();
    const int textRoomHigh = std::max(metrics.lineSpacing(), room.height() - belowText);
    const auto textWidthWithin = [&](int width) {
        return std::max(1, std::min({longest, kLineCharacters * metrics.averageCharWidth(), width - besideText}));
    };

    int width = textWidthWithin(room.width());
    int high = heightAt(width);
    int scrollBar = 0;
    if (high > textRoomHigh) {
        // Too high for the room: the text scrolls beside a scroll bar.
        scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, text_);
        width = textWidthWithin(room.width() - scrollBar);
        high = textRoomHigh;
    }
    // Decided here once, from the text's height at its width: a scroll bar
    // left to Qt would come up while the view is still narrow, take its width
    // from the text, and stay for the line that wrapped because of it.
    text_->setVerticalScrollBarPolicy(scrollBar > 0 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    text_->setFixedSize(width + scrollBar, high);
    const int rowHigh = std::max(high, sign_->isHidden() ? 0 : sign_->sizeHint().height());
    const int boxWidth = std::max(width + scrollBar + besideText, buttons->minimumSizeHint().width() + 2 * gap);
    setFixedSize(std::min(boxWidth, room.width()), std::min(rowHigh + belowText, room.height()));
}

}  // namespace hm::qt
