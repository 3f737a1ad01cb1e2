#pragma once
// The toolkit's own connection to the X server, shared by what the program
// asks of an X11 window manager beyond what Qt does.
#include <xcb/xcb.h>

namespace vkz::ui {

// Null without an X11 connection (another platform, or none yet).
xcb_connection_t* X11Connection();
// The atom of that name; XCB_ATOM_NONE if the server refuses it.
xcb_atom_t InternAtom(xcb_connection_t* connection, const char* name);

}  // namespace vkz::ui
