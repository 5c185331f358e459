#include "platform/qt/Look.h"

namespace hm::qt {

QFont ToQFont(const panel::Font& f, int scale) {
    QFont font(f.face.empty() ? QString(kStandardFace) : ToQString(f.face));
    font.setPixelSize(std::max(1, f.pointSize) * scale);
    font.setBold(f.bold);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

QRect ScaleRect(const panel::Rect& r, int scale) {
    return QRect(r.x * scale, r.y * scale, r.width * scale, r.height * scale);
}

Qt::Alignment ToQAlign(panel::Align a, Qt::Alignment autoAlign) {
    switch (a) {
        case panel::Align::Left:
            return Qt::AlignLeft | Qt::AlignVCenter;
        case panel::Align::Centre:
            return Qt::AlignHCenter | Qt::AlignVCenter;
        case panel::Align::Right:
            return Qt::AlignRight | Qt::AlignVCenter;
        case panel::Align::Auto:
            break;
    }
    return autoAlign;
}

}  // namespace hm::qt
