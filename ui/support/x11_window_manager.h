#pragma once
// What the program asks of an X11 window manager, or asks it about, beyond
// what Qt does. Elsewhere (no X11 connection) each does nothing.
#include <cstdint>

class QWidget;

namespace vkz::ui {

// The window manager draws the title bar. Qt tells it the window's functions
// (move, resize, and no minimize, maximize or close) in the Motif hints, but
// some window managers draw their buttons by the decorations the hints name,
// which Qt leaves out for a title bar without buttons. (Some honour neither:
// openbox takes only move and resize from the functions, and the decorations
// only to drop the whole title bar; its buttons follow the window type.)

// On X11: the Motif hints with both the functions and the decorations of a
// window with a border and a title bar only (a resize handle where the user
// may resize it), on every native window the window gets. Elsewhere nothing.
void AskForTitleBarWithoutButtons(QWidget* window, bool resizable);

// The window that holds `window` on the screen: the window manager's frame
// around it, or its own window when nothing frames it; 0 without an X11
// connection or a native window.
uint32_t PlaceOnScreen(const QWidget* window);

// True while that window is mapped and viewable. It is gone once the window
// manager has taken the frame off the screen (or destroyed it). The question
// waits for the X server's answer, so what the server did before answering
// has taken effect on the screen by then.
bool StillOnScreen(uint32_t place);

// Returns once the X server has carried out every request sent before.
void WaitForServer();

}  // namespace vkz::ui
