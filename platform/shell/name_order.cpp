/*
 * Compares names in the file manager's order, choosing per pair between the ASCII fast path and
 * the collator. Both paths share one lazily built collator. Each comparison falls back to exact
 * text on a tie, so distinct names never compare equal. Keys from MakeNameKey carry either a plain
 * head or a collator sort key, matching the path CompareNames would take.
 */
#include "platform/shell/name_order.h"

#include "platform/shell/plain_name_order.h"

#include <QCollator>
#include <QLocale>

namespace vkz::shell {
namespace {

// Used from the user-interface thread only.
const QCollator& Collator() {
  static const QCollator collator = [] {
    // The "C" locale's collator compares code points and would ignore case
    // and numeric order; names are then ordered as in English.
    const QLocale locale =
        QLocale().language() == QLocale::C ? QLocale(QLocale::English, QLocale::UnitedStates) : QLocale();
    QCollator made(locale);
    made.setNumericMode(true);
    made.setCaseSensitivity(Qt::CaseInsensitive);
    return made;
  }();
  return collator;
}

const PlainNameOrder& PlainOrder() {
  static const PlainNameOrder order(Collator());
  return order;
}

int16_t Sign(int value) { return static_cast<int16_t>((value > 0) - (value < 0)); }

// A collator tie such as "a" against "A" is broken by a case-sensitive code-point compare, so "A"
// sorts first.
int16_t TieBroken(int order, const QString& a, const QString& b) {
  return order != 0 ? Sign(order) : Sign(a.compare(b));
}

}  // namespace

int16_t CompareNamesByCollator(const QString& a, const QString& b) { return TieBroken(Collator().compare(a, b), a, b); }

int16_t CompareNames(const QString& a, const QString& b) {
  if (PlainNameOrder::isPlain(a) && PlainNameOrder::isPlain(b)) return TieBroken(PlainOrder().compare(a, b), a, b);
  return CompareNamesByCollator(a, b);
}

NameKey MakeNameKey(const QString& name) {
  // A plain name's key is its packed head, computed without the collator; any other name pays one
  // collation for its sort key here.
  if (PlainNameOrder::isPlain(name)) return NameKey{PlainOrder().head(name), std::nullopt, name, true};
  return NameKey{{}, Collator().sortKey(name), name, false};
}

int16_t CompareNameKeys(const NameKey& a, const NameKey& b) {
  if (a.plain && b.plain) {
    if (a.head.words != b.head.words) return a.head.words < b.head.words ? -1 : 1;
    // If both keys fit in 16 bytes and the words are equal, one key is a prefix of the other, so
    // the shorter one sorts first; longer keys are compared again from the names.
    const bool whole = a.head.length <= 16 && b.head.length <= 16;
    return TieBroken(whole ? a.head.length - b.head.length : PlainOrder().compare(a.name, b.name), a.name, b.name);
  }
  if (a.key && b.key) return TieBroken(a.key->compare(*b.key), a.name, b.name);
  // A plain name paired with a non-plain one has no common key form and goes to the collator.
  return CompareNamesByCollator(a.name, b.name);
}

}  // namespace vkz::shell
