/*
 * Keeps a list of node copies that NewItem allocates and FreeItem disposes. Every insertion and
 * removal keeps the head's prev on the tail, while the tail's next stays nullptr.
 */
#include "core/blist.h"

namespace vkz {

// Frees any elements still held.
void InitList(TBlist& list) { ClearList(list); }

TBlistItem* NewItem(const TNodePohon* node) {
  TBlistItem* item = new TBlistItem;
  // The item gets its own node, filled from the caller's, which stays untouched.
  item->node = NewNode(0, 0);
  CopyNode(item->node, node);
  return item;
}

void FreeItem(TBlistItem* item) {
  DisposeNode(item->node);
  delete item;
}

void AddLast(const TNodePohon* node, TBlist& list) {
  TBlistItem* item = NewItem(node);
  if (list == nullptr) {
    // A lone head is its own tail.
    item->prev = item;
    list = item;
    return;
  }
  TBlistItem* tail = list->prev;
  tail->next = item;
  item->prev = tail;
  list->prev = item;
}

void AddFirst(const TNodePohon* node, TBlist& list) {
  if (list == nullptr) {
    AddLast(node, list);
    return;
  }
  TBlistItem* item = NewItem(node);
  item->next = list;
  // The new head inherits the tail pointer.
  item->prev = list->prev;
  list->prev = item;
  list = item;
}

void RemoveFirst(TBlist& list) {
  if (list == nullptr) return;
  TBlistItem* head = list;
  if (head->next == nullptr) {
    list = nullptr;
  } else {
    list = head->next;
    list->prev = head->prev;
  }
  FreeItem(head);
}

void ClearList(TBlist& list) {
  while (list != nullptr) RemoveFirst(list);
}

void InsertOrdered(const TNodePohon* node, TBlist& list) {
  if (list == nullptr) {
    AddFirst(node, list);
    return;
  }
  // Stops at the first element whose weight is not smaller: inserting 5 into 2, 5, 9 lands before
  // the existing 5.
  TBlistItem* found = list;
  while (found != nullptr && node->weight > found->node->weight) found = found->next;
  if (found == nullptr) {
    AddLast(node, list);
  } else if (found == list) {
    AddFirst(node, list);
  } else {
    // Here found is not the head, so found->prev is a real predecessor and the tail stays
    // unchanged.
    TBlistItem* item = NewItem(node);
    item->prev = found->prev;
    item->next = found;
    found->prev->next = item;
    found->prev = item;
  }
}

}  // namespace vkz
