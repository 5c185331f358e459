#pragma once
// The main window's title image: the application's own art, which the program
// entry hands to the view as the image of the main panel's title decoration.
#include <QImage>

namespace hm {

// The label of the main panel's title decoration.
inline constexpr const char* kTitleDecoration = "Title";

// A 482 x 34 title picture, 8 bits per pixel with a colour table, of our own
// making: a blue band with the instrument's name and a three-axis mark in the
// part the top row leaves uncovered (x 0 to 145, y 0 to 15 of the window).
QImage MakeTitleImage();

}  // namespace hm
