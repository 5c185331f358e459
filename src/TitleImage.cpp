#include "TitleImage.h"

#include <QLinearGradient>
#include <QPainter>

#include "platform/qt/Look.h"

namespace hm {

using qt::kStandardFace;

QImage MakeTitleImage() {
    constexpr int kWidth = 482, kHeight = 34;
    QImage art(kWidth, kHeight, QImage::Format_RGB32);
    QPainter p(&art);
    p.setRenderHint(QPainter::Antialiasing);
    // The image is drawn one row above the window, so row 1 is the window's top.
    QLinearGradient band(0, 0, kWidth, 0);
    band.setColorAt(0.0, QColor(0, 0, 110));
    band.setColorAt(0.3, QColor(20, 60, 170));
    band.setColorAt(1.0, QColor(150, 170, 210));
    p.fillRect(art.rect(), band);
    p.fillRect(QRect(0, 17, kWidth, 1), QColor(255, 255, 0));

    // A three-axis mark: X, Y and Z arrows from one origin.
    const QPointF origin(9.5, 13.5);
    const struct {
        QPointF tip;
        QColor colour;
    } axes[] = {
        {{17.5, 13.5}, QColor(255, 80, 80)}, {{9.5, 3.5}, QColor(60, 255, 40)}, {{4.0, 17.0}, QColor(90, 200, 255)}};
    for (const auto& a : axes) {
        p.setPen(QPen(a.colour, 1.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(origin, a.tip);
    }

    QFont name(kStandardFace);
    name.setPixelSize(13);
    name.setBold(true);
    p.setFont(name);
    p.setPen(QColor(255, 255, 0));
    p.drawText(QRect(22, 1, 70, 16), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Zorvix"));
    QFont small(kStandardFace);
    small.setPixelSize(9);
    p.setFont(small);
    p.setPen(QColor(230, 230, 255));
    p.drawText(QRect(76, 1, 68, 16), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("magnetometer"));
    p.end();
    // Kept as 8 bits per pixel with a colour table, as the window expects.
    return art.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
}

}  // namespace hm
