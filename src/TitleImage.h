#pragma once
// What the main window draws besides its controls. The captions and the tab
// strip are drawn by the generic renderer from the panel's looks; this adds
// the title image behind the top row.
#include <QImage>

namespace hm::qt {

class QtView;

// The label of the main panel's title decoration.
inline constexpr const char* kTitleDecoration = "Title";

// A 482 x 34 title picture, 8 bits per pixel with a colour table, of our own
// making: a blue band with the instrument's name and a three-axis mark in the
// part the top row leaves uncovered (x 0 to 145, y 0 to 15 of the window).
QImage MakeTitleImage();

// Gives the main window its title image.
void InstallMainPanelPaint(QtView& view);

}  // namespace hm::qt
