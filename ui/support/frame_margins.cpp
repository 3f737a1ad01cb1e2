#include "ui/support/frame_margins.h"

#include "ui/support/x11_frame_extents.h"

#include <QWidget>
#include <QWindow>

namespace vkz::ui {

QMargins KnownFrame(QMargins reported) {
  const bool built = reported.left() >= 0 && reported.top() >= 0 && reported.right() >= 0 && reported.bottom() >= 0;
  return built ? reported : QMargins();
}

// The toolkit reads the frame from the window manager's windows, which it
// may catch half built: a frame of the right size with the window not yet
// moved into it, say. The window manager's own word has no such moments.
QMargins KnownFrame(const QWidget* window) {
  QWindow* handle = window->windowHandle();
  if (!handle) return QMargins();
  const ToldFrame told = WindowManagerFrame(window);
  switch (told.word) {
    case FrameWord::Given: return KnownFrame(told.sides);
    case FrameWord::NotYet: return QMargins();
    case FrameWord::NotGiven: break;
  }
  return KnownFrame(handle->frameMargins());
}

}  // namespace vkz::ui
