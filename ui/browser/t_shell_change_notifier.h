#pragma once
// Watches one folder on a thread of its own. On each change it runs the
// view's handler on the user-interface thread and waits until the handler is
// done, then watches again. Stopping never waits for the thread: it wakes the
// thread, which ends by itself, and no handler runs after stop() returns.
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

namespace vkz::browser {

class TShellChangeNotifier {
 public:
  using Handler = std::function<void()>;

  // `context` lives on the user-interface thread; the handler runs there.
  TShellChangeNotifier(const QString& directory, Handler handler, QObject* context);
  ~TShellChangeNotifier();
  TShellChangeNotifier(const TShellChangeNotifier&) = delete;
  TShellChangeNotifier& operator=(const TShellChangeNotifier&) = delete;

  // Call on the user-interface thread.
  void stop();
  QString directory() const;

  // Watcher threads that have not ended yet, in the whole process.
  static int runningThreads();

  // What the notifier and its thread share; defined with the thread.
  struct Shared;

 private:
  std::shared_ptr<Shared> shared_;
};

}  // namespace vkz::browser
