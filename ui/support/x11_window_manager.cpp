/*
 * Talks to the X server directly. It writes Motif hints on a widget's native window, and writes
 * them again whenever that native window is replaced. It also finds and polls the top-level window
 * that holds a widget on the screen. Each call finds the connection itself and returns at once
 * when there is none.
 */
#include "ui/support/x11_window_manager.h"

#include "ui/support/x11_connection.h"

#include <QEvent>
#include <QObject>
#include <QWidget>
#include <cstdint>
#include <cstdlib>

namespace vkz::ui {
namespace {

// The property's layout, five 32-bit words.
struct MotifHints {
  uint32_t flags;
  uint32_t functions;
  uint32_t decorations;
  int32_t inputMode;
  uint32_t status;
};

// These bits of the flags word tell the window manager which of the later words to read; here they
// are the functions and the decorations.
constexpr uint32_t kFunctionsGiven = 1u << 0;
constexpr uint32_t kDecorationsGiven = 1u << 1;
constexpr uint32_t kFunctionResize = 1u << 1;
constexpr uint32_t kFunctionMove = 1u << 2;
constexpr uint32_t kDecorationBorder = 1u << 1;
constexpr uint32_t kDecorationResizeHandle = 1u << 2;
constexpr uint32_t kDecorationTitle = 1u << 3;

void WriteTitleBarWithoutButtons(QWidget* window, bool resizable) {
  xcb_connection_t* connection = X11Connection();
  if (!connection || !window->internalWinId()) return;
  const xcb_atom_t atom = InternAtom(connection, "_MOTIF_WM_HINTS");
  // When the server cannot intern the atom, the window keeps Qt's hints.
  if (atom == XCB_ATOM_NONE) return;
  // Five words: a resizable window gets flags 3, functions 6 and decorations 14, and a fixed one
  // gets flags 3, functions 4 and decorations 10.
  const MotifHints hints{
      kFunctionsGiven | kDecorationsGiven,
      kFunctionMove | (resizable ? kFunctionResize : 0u),
      kDecorationBorder | kDecorationTitle | (resizable ? kDecorationResizeHandle : 0u),
      0,
      0,
  };
  // Written over the hints Qt gave the native window when it created it.
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window->internalWinId()), atom, atom,
                      32, sizeof hints / 4, &hints);
  // Flushed so that the request leaves at once rather than at the toolkit's next flush.
  xcb_flush(connection);
}

// Closing a window destroys its native window, and showing it again creates
// a new one with Qt's hints: each one gets ours.
class TitleBarWithoutButtons : public QObject {
 public:
  TitleBarWithoutButtons(QWidget* window, bool resizable) : QObject(window), resizable_(resizable) {
    window->installEventFilter(this);
    WriteTitleBarWithoutButtons(window, resizable_);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::WinIdChange) WriteTitleBarWithoutButtons(static_cast<QWidget*>(watched), resizable_);
    return false;
  }

 private:
  bool resizable_;
};

}  // namespace

// The filter is a child of the window, so it goes when the window goes.
void AskForTitleBarWithoutButtons(QWidget* window, bool resizable) { new TitleBarWithoutButtons(window, resizable); }

uint32_t PlaceOnScreen(const QWidget* window) {
  xcb_connection_t* connection = X11Connection();
  if (!connection || !window->internalWinId()) return 0;
  auto place = static_cast<xcb_window_t>(window->internalWinId());
  // Climbs parent by parent until the parent is the root, so a reparenting window manager's frame
  // is found however deep the window sits in it.
  for (;;) {
    xcb_generic_error_t* error = nullptr;
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, place), &error);
    free(error);
    // A failed query, as for a window destroyed meanwhile, ends the climb at the last window
    // found.
    if (!tree) return place;
    const xcb_window_t parent = tree->parent;
    const xcb_window_t root = tree->root;
    free(tree);
    if (parent == root || parent == XCB_WINDOW_NONE) return place;
    place = parent;
  }
}

bool StillOnScreen(uint32_t place) {
  xcb_connection_t* connection = X11Connection();
  if (!connection || !place) return false;
  xcb_generic_error_t* error = nullptr;
  xcb_get_window_attributes_reply_t* attributes =
      xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, place), &error);
  // A window destroyed meanwhile answers with an error, taken here so that
  // the toolkit does not report it.
  const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
  free(attributes);
  free(error);
  return viewable;
}

void WaitForServer() {
  xcb_connection_t* connection = X11Connection();
  if (!connection) return;
  // The reply can only come after every earlier request has been processed, so a single round trip
  // is enough.
  free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

}  // namespace vkz::ui
