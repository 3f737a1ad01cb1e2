#pragma once
// What the three views have in common: their links to each other, their
// Root, and the watcher of the folder they show.
#include "ui/browser/view_links.h"

#include <QString>
#include <functional>
#include <memory>

class QObject;

namespace vkz::browser {

class TShellChangeNotifier;

class ShellViewBase {
 public:
  ShellViewBase(const ShellViewBase&) = delete;
  ShellViewBase& operator=(const ShellViewBase&) = delete;

  ShellViewLinks& viewLinks() { return links_; }
  QString root() const { return root_; }
  // The only root there is: "rfDesktop", the Desktop.
  void setRoot(const QString& root) { root_ = root; }
  // The folder being watched, or "" when none is.
  QString watchedDirectory() const;

 protected:
  // `view` is the view itself, as the other views' links point at it.
  explicit ShellViewBase(const void* view);
  // Stops watching, and leaves no link to the view behind.
  ~ShellViewBase();

  // Watches `path` with a watcher of its own from now on, or nothing when it
  // is empty; the last watcher is stopped first. `changed` runs on the
  // thread of `context`, the view.
  void watchFolder(const QString& path, QObject* context, std::function<void()> changed);

  ShellViewLinks links_;

 private:
  const void* view_;
  QString root_ = QStringLiteral("rfDesktop");
  std::unique_ptr<TShellChangeNotifier> notifier_;
};

}  // namespace vkz::browser
