#pragma once
// The windows' fonts. Where the designed faces are missing, metric-compatible
// substitutes are registered so that the pixel layout keeps its room.
#include <QFont>

namespace vkz::ui {

// Registers the substitute faces once; call after the application object
// exists.
void InstallFonts();

// Tahoma with a character height of 11 pixels: the windows' own font.
QFont WindowFont();

// Trebuchet MS with the given character height in pixels.
QFont TitleFont(int pixelHeight, bool bold);

}  // namespace vkz::ui
