#pragma once
// Images of tree nodes and combo entries: the item's small icon, the open
// folder for a selected node, and the shared-folder mark over both.
#include "ui/browser/t_shell_folder.h"

#include <QIcon>

namespace vkz::browser {

inline constexpr int kSmallIconSize = 16;

QIcon NodeIcon(const TShellFolder& folder, bool shared);

}  // namespace vkz::browser
