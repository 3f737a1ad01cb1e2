#pragma once
class QWidget;

namespace vkz::ui {

// A dialog that has just closed leaves its place on the screen to the main
// window, which must draw it before a run holds the thread: the run repaints
// only what it changes. Waits until the window manager has taken the
// dialog's window off the screen, then lets the main window draw what that
// uncovered. User input stays queued.
void DrawWhatTheDialogUncovered(const QWidget* dialog);

}  // namespace vkz::ui
