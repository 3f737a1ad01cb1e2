#pragma once
// Icons of items. Themed icons come first; the fallback is a file icon
// provider, which the window program may replace with one that draws the
// widget style's icons (this library stays free of widgets).
#include "platform/shell/item_id.h"

#include <QAbstractFileIconProvider>
#include <QIcon>

namespace vkz::shell {

// The provider is not owned; it must outlive every later icon lookup.
void SetFallbackIconProvider(const QAbstractFileIconProvider* provider);

// `open` asks for the open-folder look of a folder (a selected tree node).
QIcon ItemIcon(const ItemIdList& absolute, bool open);

}  // namespace vkz::shell
