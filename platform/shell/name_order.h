#pragma once
// The order of names, as the desktop's file manager gives it: case-insensitive,
// runs of digits compared as numbers. Names that differ only in case (distinct
// on this file system) are ordered by their exact text, so two different names
// never compare equal.
#include "platform/shell/plain_name_order.h"

#include <QCollatorSortKey>
#include <QString>
#include <cstdint>
#include <optional>

namespace vkz::shell {

int16_t CompareNames(const QString& a, const QString& b);
// The same order, always asked of the collator (the reference of the fast path).
int16_t CompareNamesByCollator(const QString& a, const QString& b);

// A precomputed key that orders exactly as CompareNames; sorting a large
// folder with keys costs one collation per name instead of one per comparison.
// Plain ASCII names need no collation at all.
struct NameKey {
  PlainNameOrder::Head head;            // of a plain name
  std::optional<QCollatorSortKey> key;  // of any other name
  QString name;
  bool plain = false;
};
NameKey MakeNameKey(const QString& name);
int16_t CompareNameKeys(const NameKey& a, const NameKey& b);

}  // namespace vkz::shell
