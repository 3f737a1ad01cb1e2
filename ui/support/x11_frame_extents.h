#pragma once
// What an X11 window manager says of the frame it has put around a window
// (_NET_FRAME_EXTENTS). Its word is kept as it gives it, so that asking costs
// no wait for the X server: the frame is asked for on every move of the main
// window, and while a window waits for its frame, at every paint.
#include <QMargins>

class QWidget;

namespace vkz::ui {

enum class FrameWord { NotGiven, NotYet, Given };
struct ToldFrame {
  FrameWord word = FrameWord::NotGiven;
  QMargins sides;
};

// NotGiven: no X11, or a window manager that does not tell frames; NotYet:
// one that does, but has not told this window's (yet); Given: its word.
ToldFrame WindowManagerFrame(const QWidget* window);

// The type of the event a window is sent when the window manager tells its
// frame; it comes after the toolkit's events that the telling followed.
int FrameToldEventType();

}  // namespace vkz::ui
