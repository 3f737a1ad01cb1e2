#pragma once
// The item menu: which verbs an item offers, and the verbs the namespace
// carries out itself.
#include "platform/shell/default_action.h"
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

struct VerbResult {
  bool done = false;  // the command ran and may have changed the folder
  QString problem;    // what the user is told; empty when all went well
};

// Runs "open", "cut", "copy", "paste" or "delete" on the item. "delete" moves
// the item to the trash; a paste that leaves something behind is done and
// says what. "open" reports an opener that fails later through `openFailed`.
// "rename" and "properties" belong to the view and are not done here.
VerbResult InvokeVerb(const ItemIdList& absolute, const QString& verb, const OpenFailed& openFailed = {});

// Texts for the screen: names that are not valid UTF-8 are shown lossily.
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
