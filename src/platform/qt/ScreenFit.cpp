/*
 * Whole-pixel arithmetic on Qt geometry. IsHandheldScreen chooses between a full-screen and a
 * framed fit, and FitScale divides the free room by the panel size. ScaleFor joins the two, and
 * FrameOf measures a real frame once one exists.
 */
#include "platform/qt/ScreenFit.h"

#include <QWidget>

#include <algorithm>

namespace hm::qt {

bool IsHandheldScreen(QSize screen) {
    const int shortSide = std::min(screen.width(), screen.height());
    const int longSide = std::max(screen.width(), screen.height());
    // Example: 480 x 640 or 640 x 480 qualifies; 480 x 800 does not.
    return shortSide <= 480 && longSide <= 640;
}

int FitScale(QSize available, QMargins frame, QSize logical) {
    if (logical.width() <= 0 || logical.height() <= 0) return 1;
    const int width = available.width() - frame.left() - frame.right();
    const int height = available.height() - frame.top() - frame.bottom();
    // Example: 1920 x 1040 available with the typical frame leaves 1910 x 1000, giving min(7, 3) =
    // 3. Room smaller than one panel still yields 1.
    return std::max(1, std::min(width / logical.width(), height / logical.height()));
}

int ScaleFor(QSize screen, QSize available) {
    return IsHandheldScreen(screen) ? FitScale(screen, QMargins()) : FitScale(available, kTypicalFrame);
}

QMargins FrameOf(const QWidget* window) {
    if (window == nullptr || !window->isVisible() || window->isFullScreen()) return kTypicalFrame;
    const QRect outer = window->frameGeometry(), inner = window->geometry();
    // Each margin is the offset between the outer frame rectangle and the client rectangle on that
    // side.
    const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                         outer.bottom() - inner.bottom());
    // Without a title bar the window manager has not framed the window yet (or there is none to).
    return frame.top() > 0 ? frame : kTypicalFrame;
}

}  // namespace hm::qt
