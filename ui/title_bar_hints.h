#pragma once
// The window manager draws the title bar. Qt tells it the window's functions
// (move, resize, and no minimize, maximize or close) in the Motif hints, but
// some window managers draw their buttons by the decorations the hints name,
// which Qt leaves out for a title bar without buttons.
class QWidget;

namespace vkz::ui {

// On X11: the Motif hints with both the functions and the decorations of a
// window with a border and a title bar only (a resize handle where the user
// may resize it). Elsewhere nothing.
void AskForTitleBarWithoutButtons(QWidget* window, bool resizable);

}  // namespace vkz::ui
