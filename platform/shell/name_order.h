#pragma once
// The order of names, as the desktop's file manager gives it: case-insensitive,
// runs of digits compared as numbers. Names that differ only in case (distinct
// on this file system) are ordered by their exact text, so two different names
// never compare equal.
#include <QCollatorSortKey>
#include <QString>
#include <cstdint>

namespace vkz::shell {

int16_t CompareNames(const QString& a, const QString& b);

// A precomputed key that orders exactly as CompareNames; sorting a large
// folder with keys costs one collation per name instead of one per comparison.
struct NameKey {
  QCollatorSortKey key;
  QString name;
};
NameKey MakeNameKey(const QString& name);
int16_t CompareNameKeys(const NameKey& a, const NameKey& b);

}  // namespace vkz::shell
