/*
 * Opens a file with its default application by starting the opener program, xdg-open unless it is
 * replaced, in the file's folder. Spawn starts the opener in a new session with default signals;
 * WatchOpener then waits for its end through a pidfd in the Qt event loop and turns a failing exit
 * status into a message for the `failed` callback. A start failure is returned at once as text,
 * and an empty string means the opener started.
 */
#include "platform/shell/default_action.h"

#include "platform/shell/file_names.h"

#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <cstring>

extern char** environ;

namespace vkz::shell {
namespace {

// The opener's exit statuses that say why it could not open the file.
enum OpenerExit { kNoSuchFile = 2, kNoApplication = 3, kApplicationFailed = 4 };

// A function-local static, so SetOpenerProgram changes it for every later call.
QString& Opener() {
  static QString program = QStringLiteral("xdg-open");
  return program;
}

QString CannotOpen(const QString& path, const QString& why) {
  return QStringLiteral("Cannot open \"%1\". %2").arg(ShownName(path), why);
}

// Starts the opener; its process id, or the spawn error as a negative number.
pid_t Spawn(const QByteArray& program, const QByteArray& file, const QByteArray& folder) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // An empty folder leaves the child in the current folder.
  if (!folder.isEmpty()) posix_spawn_file_actions_addchdir_np(&actions, folder.constData());
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  sigset_t usual;
  sigemptyset(&usual);
  sigaddset(&usual, SIGPIPE);
  // The child starts with nothing blocked, and with SIGPIPE back to its default action.
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &usual);
  // SETSID puts the opener in a session of its own, away from signals sent to this process group.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  char* argv[] = {const_cast<char*>(program.constData()), const_cast<char*>(file.constData()), nullptr};
  pid_t pid = 0;
  // posix_spawnp looks the program up in PATH and returns an error number, not errno.
  const int error = posix_spawnp(&pid, program.constData(), &actions, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  // Negating the error keeps it apart from a real process id, which is positive.
  return error == 0 ? pid : -error;
}

// Waits for the opener's end from the event loop, without a thread.
void WatchOpener(pid_t pid, const QString& path, OpenFailed failed) {
  // The pidfd becomes readable when the process ends.
  const int handle = int(syscall(SYS_pidfd_open, pid, 0));
  if (handle < 0) {
    // Nothing to wait on: the opener is left to end by itself.
    return;
  }
  // The application object owns the notifier until it deletes itself.
  auto* notifier = new QSocketNotifier(handle, QSocketNotifier::Read, QCoreApplication::instance());
  QObject::connect(notifier, &QSocketNotifier::activated, notifier, [notifier, handle, pid, path, failed] {
    // Disabled first, so it cannot fire again before the deferred deletion.
    notifier->setEnabled(false);
    notifier->deleteLater();
    int status = 0;
    // Reaps the ended child, retrying only when interrupted.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    close(handle);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return;
    // A death by signal becomes 128 plus its number, so SIGKILL gives 137 and the default message.
    if (failed) failed(OpenerFailureText(path, WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status)));
  });
}

}  // namespace

QString OpenerProgram() { return Opener(); }

void SetOpenerProgram(const QString& program) { Opener() = program; }

QString OpenWithDefaultApp(const QString& path, OpenFailed failed) {
  // An empty path is refused with the text for ENOENT.
  if (path.isEmpty()) return CannotOpen(path, QString::fromLocal8Bit(std::strerror(ENOENT)));
  const pid_t pid = Spawn(EncodeFileName(Opener()), EncodeFileName(path), EncodeFileName(ParentPath(path)));
  if (pid < 0) {
    return CannotOpen(path, QStringLiteral("The opener \"%1\" could not be started: %2")
                                .arg(Opener(), QString::fromLocal8Bit(std::strerror(-pid))));
  }
  WatchOpener(pid, path, std::move(failed));
  return QString();
}

QString OpenerFailureText(const QString& path, int exitCode) {
  // Statuses 2, 3 and 4 have their own text; any other shows the number itself.
  switch (exitCode) {
    case kNoSuchFile: return CannotOpen(path, QStringLiteral("The file does not exist"));
    case kNoApplication: return CannotOpen(path, QStringLiteral("No application is registered for files of this type"));
    case kApplicationFailed:
      return CannotOpen(path, QStringLiteral("No application for files of this type could be started"));
    default: return CannotOpen(path, QStringLiteral("The opener ended with exit status %1").arg(exitCode));
  }
}

}  // namespace vkz::shell
