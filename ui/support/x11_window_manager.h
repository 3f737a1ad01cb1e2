#pragma once
// What the program asks of an X11 window manager, or asks it about, beyond
// what Qt does. Elsewhere (no X11 connection) each does nothing.
class QWidget;

namespace vkz::ui {

// The window manager draws the title bar. Qt tells it the window's functions
// (move, resize, and no minimize, maximize or close) in the Motif hints, but
// some window managers draw their buttons by the decorations the hints name,
// which Qt leaves out for a title bar without buttons.

// On X11: the Motif hints with both the functions and the decorations of a
// window with a border and a title bar only (a resize handle where the user
// may resize it). Elsewhere nothing.
void AskForTitleBarWithoutButtons(QWidget* window, bool resizable);

// True while the window manager still holds the window inside a frame of its
// own (the window's parent is not the root window). A hidden window is off
// the screen only once the window manager has let go of it. The question
// waits for the X server's answer, so whatever the server did before
// answering has reached the program by then.
bool HeldInWindowManagerFrame(const QWidget* window);

}  // namespace vkz::ui
