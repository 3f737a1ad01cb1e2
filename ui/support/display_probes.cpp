/*
 * Checks whether the displays named in the environment can be used. X11 counts when an xcb
 * connection opens without error. Wayland counts when a non-empty socket name resolves to a path,
 * a Unix socket there accepts a connection, and a Wayland platform plugin exists in the toolkit's
 * plugin folders. SystemDisplayProbes binds both checks to copies of the variables for
 * ChoosePlatform.
 */
#include "ui/support/display_probes.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <QDir>
#include <QLibraryInfo>
#include <cstdlib>
#include <cstring>

namespace vkz::ui {
namespace {

std::string SocketPath(const std::string& waylandDisplay) {
  // The name must not be empty; WaylandUsable checks this first. An absolute path is used
  // unchanged, anything else is joined to XDG_RUNTIME_DIR, so "wayland-0" becomes
  // "/run/user/1000/wayland-0" when the folder is "/run/user/1000".
  if (waylandDisplay.front() == '/') return waylandDisplay;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  // Without a runtime folder the path is empty, which SocketAnswers rejects.
  return runtime && *runtime ? std::string(runtime) + "/" + waylandDisplay : std::string();
}

bool SocketAnswers(const std::string& path) {
  sockaddr_un address{};
  // sun_path must also hold the terminating null; the zeroed address supplies it after the copy.
  if (path.empty() || path.size() >= sizeof(address.sun_path)) return false;
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size());
  const int socketFd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (socketFd < 0) return false;
  // Only whether something listens is asked: the socket is closed straight after connecting.
  const bool answers = connect(socketFd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
  close(socketFd);
  return answers;
}

// The toolkit looks in its own plugin folder and in those QT_PLUGIN_PATH
// adds.
bool ToolkitHasWayland() {
  // QT_PLUGIN_PATH holds colon-separated folders; empty entries are skipped, and the built-in
  // plugin folder is added last.
  QStringList folders = qEnvironmentVariable("QT_PLUGIN_PATH").split(u':', Qt::SkipEmptyParts);
  folders.append(QLibraryInfo::path(QLibraryInfo::PluginsPath));
  for (const QString& folder : folders) {
    const QDir platforms(folder + QStringLiteral("/platforms"));
    // Any file matching libqwayland*.so in a platforms subfolder counts as the Wayland platform.
    if (!platforms.entryList({QStringLiteral("libqwayland*.so")}, QDir::Files).isEmpty()) return true;
  }
  return false;
}

}  // namespace

bool XServerAnswers(const std::string& display) {
  xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
  // A failed connect shows as an error on the returned connection, which is still disconnected.
  const bool answers = connection && xcb_connection_has_error(connection) == 0;
  if (connection) xcb_disconnect(connection);
  return answers;
}

bool WaylandUsable(const std::string& waylandDisplay) {
  // The checks are ordered cheapest first, and an empty name never reaches SocketPath.
  return !waylandDisplay.empty() && SocketAnswers(SocketPath(waylandDisplay)) && ToolkitHasWayland();
}

DisplayProbes SystemDisplayProbes(const DisplayEnvironment& environment) {
  // Each probe captures its own copy of the variable, so it stays valid after the environment
  // object is gone.
  return {[display = environment.display] { return XServerAnswers(display); },
          [wayland = environment.waylandDisplay] { return WaylandUsable(wayland); }};
}

}  // namespace vkz::ui
