#pragma once
#include <QCoreApplication>

namespace vkz::ui {

// A dialog that has just closed leaves its place on the screen to the main
// window, which must draw it before a run holds the thread: the run repaints
// only what it changes. User input stays queued.
inline void DrawWhatTheDialogUncovered() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

}  // namespace vkz::ui
