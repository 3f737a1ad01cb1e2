#pragma once
// The item menu: which verbs an item offers, and the verbs the namespace
// carries out itself.
#include "platform/shell/item_id.h"

#include <QString>
#include <vector>

namespace vkz::shell {

struct MenuEntry {
  QString verb;  // empty for a separator
  QString caption;
};

// "open", "cut", "copy", "paste", "delete", "rename", "properties", as far as
// the item allows them.
std::vector<MenuEntry> ItemMenu(const ItemIdList& absolute);

// Runs "open", "cut", "copy", "paste" or "delete" on the item; true when the
// command was done successfully. "delete" moves the item to the trash and
// does nothing else when there is no trash for it. "rename" and "properties"
// belong to the view and give false here.
bool InvokeVerb(const ItemIdList& absolute, const QString& verb);

struct ItemProperties {
  QString name;
  QString type;
  QString location;
  QString size;
  QString modified;
  QString accessed;
};
ItemProperties PropertiesOf(const ItemIdList& absolute);

}  // namespace vkz::shell
