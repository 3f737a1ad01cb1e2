#include "platform/shell/name_order.h"

#include <QCollator>
#include <QLocale>

namespace vkz::shell {
namespace {

// Used from the user-interface thread only.
const QCollator& Collator() {
  static const QCollator collator = [] {
    // The "C" locale's collator compares code points and would ignore case
    // and numeric order; names are then ordered as in English.
    const QLocale locale = QLocale().language() == QLocale::C ? QLocale(QLocale::English, QLocale::UnitedStates)
                                                                : QLocale();
    QCollator made(locale);
    made.setNumericMode(true);
    made.setCaseSensitivity(Qt::CaseInsensitive);
    return made;
  }();
  return collator;
}

int16_t Sign(int value) { return static_cast<int16_t>((value > 0) - (value < 0)); }

}  // namespace

int16_t CompareNames(const QString& a, const QString& b) {
  if (const int order = Collator().compare(a, b); order != 0) return Sign(order);
  return Sign(a.compare(b));
}

NameKey MakeNameKey(const QString& name) { return NameKey{Collator().sortKey(name), name}; }

int16_t CompareNameKeys(const NameKey& a, const NameKey& b) {
  if (const int order = a.key.compare(b.key); order != 0) return Sign(order);
  return Sign(a.name.compare(b.name));
}

}  // namespace vkz::shell
