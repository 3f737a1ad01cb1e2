#pragma once
// The ordered node list from which the tree is built. It is a doubly linked
// list whose head's `prev` points at the tail, so the tail is one step away.
// Every element owns its own copy of a node; the nodes that copy points to
// belong to the tree, not to the list.
#include "core/node_pohon.h"

namespace vkz {

struct TBlistItem {
  TNodePohon* node = nullptr;
  TBlistItem* prev = nullptr;
  TBlistItem* next = nullptr;
};

using TBlist = TBlistItem*;  // the head, nullptr when empty

void InitList(TBlist& list);
TBlistItem* NewItem(const TNodePohon* node);
void FreeItem(TBlistItem* item);
void AddLast(const TNodePohon* node, TBlist& list);
void AddFirst(const TNodePohon* node, TBlist& list);
void RemoveFirst(TBlist& list);
void ClearList(TBlist& list);
// Before the first element of greater or equal weight: among equal weights
// the newest insertion comes first. The archive format depends on this.
void InsertOrdered(const TNodePohon* node, TBlist& list);

}  // namespace vkz
