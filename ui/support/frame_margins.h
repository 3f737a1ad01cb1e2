#pragma once
// The frame a window manager has put around a window, as far as it is known.
// A window manager that tells frames (_NET_FRAME_EXTENTS) is taken at its
// word, and the frame is not known until it has told it. Elsewhere the
// toolkit works the frame out from the window manager's frame window; while
// that window is still being built (1 x 1 pixels, say) the answer can be
// smaller than the window itself, with sides below zero, and such a frame
// counts as not known yet: sizes and places worked out from it would be far
// off.
#include <QMargins>

class QWidget;

namespace vkz::ui {

// `reported` when no side of it is below zero, else no frame.
QMargins KnownFrame(QMargins reported);
// The window's frame; no frame while it is not known.
QMargins KnownFrame(const QWidget* window);

}  // namespace vkz::ui
