#pragma once
// Item ids of the shell namespace. An id list is the path of elements from a
// folder down to an item: relative to the folder that holds the item, or
// absolute, from the Desktop (whose absolute id is empty).
#include <QString>
#include <cstdint>
#include <vector>

namespace vkz::shell {

enum class IdKind : uint8_t {
  Computer,  // the virtual folder that holds the drives
  Home,      // the user's home folder, shown on the Desktop; text = its path
  Drive,     // a mounted local volume; text = its mount point
  Entry,     // a file-system entry; text = its file name
};

struct IdElement {
  IdKind kind = IdKind::Entry;
  // Like a file-system id that carries the entry's attributes, an element
  // remembers whether the entry was a folder when it was read, so that a
  // large folder can be ordered folders-first without a stat per entry.
  bool folderHint = false;
  QString text;

  friend bool operator==(const IdElement& a, const IdElement& b) { return a.kind == b.kind && a.text == b.text; }
};

using ItemIdList = std::vector<IdElement>;

ItemIdList Concat(const ItemIdList& head, const ItemIdList& tail);
// The id of the folder that holds the item; the Desktop's own id stays empty.
ItemIdList WithoutLast(const ItemIdList& id);

}  // namespace vkz::shell
