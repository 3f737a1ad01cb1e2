/*
 * Installs a program-lifetime QFileIconProvider as the shell's fallback icon source, then calls
 * TShellFolder::desktop() once.
 */
#include "ui/browser/browser_setup.h"

#include "platform/shell/item_icons.h"
#include "ui/browser/t_shell_folder.h"

#include <QFileIconProvider>

namespace vkz::browser {

void SetUpShellBrowser() {
  static const QFileIconProvider styleIcons;
  shell::SetFallbackIconProvider(&styleIcons);
  TShellFolder::desktop();
}

}  // namespace vkz::browser
