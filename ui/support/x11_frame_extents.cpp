/*
 * Keeps each window's _NET_FRAME_EXTENTS in one process-wide native event filter, so that after
 * the first read WindowManagerFrame answers from memory. A property-notify event refreshes a
 * cached frame and posts the registered frame-told event to the widget, and a destroy-notify event
 * drops the frame. A change of _NET_SUPPORTED on the root re-reads whether frames are told at all
 * and clears the cache.
 */
#include "ui/support/x11_frame_extents.h"

#include "ui/support/x11_connection.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QEvent>
#include <QHash>
#include <QWidget>
#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace vkz::ui {
namespace {

// The frames of the program's windows as the window manager told them. Each
// is read from the server when it is first asked for and when the window
// manager changes it; the toolkit passes on no news of it.
class FrameWatch : public QAbstractNativeEventFilter {
 public:
  explicit FrameWatch(xcb_connection_t* connection)
      : connection_(connection),
        root_(xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root),
        extents_(InternAtom(connection, "_NET_FRAME_EXTENTS")),
        supported_(InternAtom(connection, "_NET_SUPPORTED")) {
    ReadSupport();
  }

  ToldFrame Frame(xcb_window_t window) {
    // Without support every frame is NotGiven, and nothing is cached.
    if (!toldByWindowManager_) return {};
    auto known = frames_.constFind(window);
    // The first question costs a round trip; a NotYet answer is cached too, until the property
    // change replaces it.
    if (known == frames_.cend()) known = frames_.insert(window, Read(window));
    return *known;
  }

  bool nativeEventFilter(const QByteArray& kind, void* message, qintptr*) override {
    if (kind != "xcb_generic_event_t") return false;
    // The top bit marks an event sent by another client, so it is masked and such events are
    // handled alike.
    switch (static_cast<const xcb_generic_event_t*>(message)->response_type & 0x7f) {
      case XCB_PROPERTY_NOTIFY: Changed(*static_cast<const xcb_property_notify_event_t*>(message)); break;
      case XCB_DESTROY_NOTIFY: frames_.remove(static_cast<const xcb_destroy_notify_event_t*>(message)->window); break;
      default: break;
    }
    // Returning false leaves every event for the toolkit to handle as well.
    return false;
  }

 private:
  void Changed(const xcb_property_notify_event_t& changed) {
    if (changed.window == root_ && changed.atom == supported_) {
      // Another window manager: what the last one told no longer holds.
      ReadSupport();
      frames_.clear();
    } else if (changed.atom == extents_) {
      QWidget* window = QWidget::find(WId(changed.window));
      // Frames of native windows that belong to no widget of this program are not cached.
      if (!window) return;
      frames_.insert(changed.window, Read(changed.window));
      // The event is posted, not sent, so it reaches the window after the toolkit's events already
      // queued.
      QCoreApplication::postEvent(window, new QEvent(QEvent::Type(FrameToldEventType())));
    }
  }

  ToldFrame Read(xcb_window_t window) const {
    xcb_generic_error_t* error = nullptr;  // a window destroyed meanwhile
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, window, extents_, XCB_ATOM_CARDINAL, 0, 4), &error);
    free(error);
    ToldFrame told{FrameWord::NotYet, {}};
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) == 4 * 4) {
      // Left, right, top, bottom.
      const auto* sides = static_cast<const uint32_t*>(xcb_get_property_value(reply));
      // QMargins takes left, top, right and bottom, so the words are reordered: sides 3, 5, 20, 4
      // give left 3, top 20, right 5 and bottom 4.
      told = {FrameWord::Given, QMargins(int(sides[0]), int(sides[2]), int(sides[1]), int(sides[3]))};
    }
    free(reply);
    return told;
  }

  void ReadSupport() {
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, root_, supported_, XCB_ATOM_ATOM, 0, 4096), nullptr);
    toldByWindowManager_ = false;
    if (reply && reply->format == 32) {
      const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
      const auto* end = atoms + xcb_get_property_value_length(reply) / 4;
      toldByWindowManager_ = extents_ != XCB_ATOM_NONE && std::find(atoms, end, extents_) != end;
    }
    free(reply);
  }

  xcb_connection_t* connection_;
  xcb_window_t root_;
  xcb_atom_t extents_;
  xcb_atom_t supported_;
  bool toldByWindowManager_ = false;
  QHash<xcb_window_t, ToldFrame> frames_;
};

FrameWatch* Watch() {
  // The watch is built once, on the first call from either public function; a null result is kept
  // too, so a connection made later is not picked up.
  static FrameWatch* const watch = []() -> FrameWatch* {
    xcb_connection_t* connection = X11Connection();
    if (!connection) return nullptr;
    static FrameWatch instance(connection);
    QCoreApplication::instance()->installNativeEventFilter(&instance);
    return &instance;
  }();
  return watch;
}

}  // namespace

ToldFrame WindowManagerFrame(const QWidget* window) {
  FrameWatch* watch = Watch();
  if (!watch || !window->internalWinId()) return {};
  return watch->Frame(static_cast<xcb_window_t>(window->internalWinId()));
}

int FrameToldEventType() {
  static const int type = QEvent::registerEventType();
  Watch();
  return type;
}

}  // namespace vkz::ui
