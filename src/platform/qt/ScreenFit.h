#pragma once
// How the application's windows fit a screen: which screens are a hand-held's
// (there the windows are shown full screen, without a frame), the room a
// window manager's frame takes around a window, and the whole-number scale of
// the panels.
#include <QMargins>
#include <QSize>

class QWidget;

namespace hm::qt {

// A panel's own size, the hand-held's screen.
inline constexpr QSize kPanelSize{240, 320};

// The room a window manager's frame usually takes around a window that has
// not been shown yet: the allowance Qt itself makes for a frame it cannot
// measure, 10 pixels across and 40 down, most of it the title bar.
inline constexpr QMargins kTypicalFrame{5, 35, 5, 5};

// A screen of a hand-held's size (at most 480 x 640 logical pixels, either way
// up), where the application takes the whole screen; on larger screens it
// keeps framed windows of its panels' size.
bool IsHandheldScreen(QSize screen);

// The largest whole factor (at least 1) by which `logical`, with `frame`
// around it, fits `available`.
int FitScale(QSize available, QMargins frame, QSize logical = kPanelSize);

// The scale of the panels' windows on a screen `screen` pixels large, of which
// `available` are free of task bars and docks: on a hand-held's screen, where
// the windows are shown full screen, the largest factor that fits the whole
// screen; elsewhere the largest at which a window with a typical frame fits
// the available area.
int ScaleFor(QSize screen, QSize available);

// The frame the window manager put around `window`, measured once it is shown
// with one; kTypicalFrame before, for none, and for a full-screen window (a
// dialog over it gets a frame of its own).
QMargins FrameOf(const QWidget* window);

}  // namespace hm::qt
