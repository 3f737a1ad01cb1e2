/*
 * Joins and trims item id lists as plain vectors of elements, always returning a new list.
 */
#include "platform/shell/item_id.h"

namespace vkz::shell {

ItemIdList Concat(const ItemIdList& head, const ItemIdList& tail) {
  ItemIdList joined;
  joined.reserve(head.size() + tail.size());
  joined.insert(joined.end(), head.begin(), head.end());
  joined.insert(joined.end(), tail.begin(), tail.end());
  return joined;
}

ItemIdList WithoutLast(const ItemIdList& id) {
  // An empty list (the Desktop) comes back empty instead of stepping before begin.
  if (id.empty()) return id;
  return ItemIdList(id.begin(), id.end() - 1);
}

}  // namespace vkz::shell
