/*
 * Holds the per-view folder watcher: watchFolder replaces it, an empty path leaving none, and the
 * destructor stops it first, then removes this view's entry from the links through UnlinkView.
 */
#include "ui/browser/shell_view_base.h"

#include "ui/browser/t_shell_change_notifier.h"

namespace vkz::browser {

ShellViewBase::ShellViewBase(const void* view) : view_(view) {}

ShellViewBase::~ShellViewBase() {
  notifier_.reset();
  UnlinkView(links_, view_);
}

QString ShellViewBase::watchedDirectory() const { return notifier_ ? notifier_->directory() : QString(); }

void ShellViewBase::watchFolder(const QString& path, QObject* context, std::function<void()> changed) {
  notifier_.reset();  // stopped before the next one starts
  if (path.isEmpty()) return;
  notifier_ = std::make_unique<TShellChangeNotifier>(path, std::move(changed), context);
}

}  // namespace vkz::browser
