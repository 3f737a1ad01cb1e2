/*
 * Implements the ASCII fast path of name ordering. The constructor asks the collator once to order
 * the 95 printable characters and gives characters it finds equal the same rank; compare and head
 * then read only that table. Runs of digits are set apart and compared by value, with leading
 * zeros ignored. isPlain keeps every table index below 128 and every digit count small enough for
 * one byte.
 */
#include "platform/shell/plain_name_order.h"

#include <algorithm>
#include <vector>

namespace vkz::shell {
namespace {

constexpr char16_t kFirstPrintable = 0x20;
constexpr char16_t kLastPrintable = 0x7e;
// A longer run of digits leaves the name to the collator; it also keeps the digit count that head
// stores within one byte.
constexpr int kLongestPlainNumber = 100;

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

qsizetype DigitRunEnd(const QString& text, qsizetype from) {
  while (from < text.size() && IsDigit(text[from].unicode())) ++from;
  return from;
}

qsizetype SkipZeros(const QString& text, qsizetype from, qsizetype end) {
  while (from < end && text[from] == u'0') ++from;
  return from;
}

// Two runs of digits by their value: more significant digits is larger.
int CompareNumbers(const QString& a, qsizetype aFrom, qsizetype aEnd, const QString& b, qsizetype bFrom,
                   qsizetype bEnd) {
  // Leading zeros are skipped, so "007" and "7" compare equal here and the caller's tie-break
  // orders them.
  aFrom = SkipZeros(a, aFrom, aEnd);
  bFrom = SkipZeros(b, bFrom, bEnd);
  // With the zeros gone, the longer run is the larger number: "12" beats "9".
  if (aEnd - aFrom != bEnd - bFrom) return aEnd - aFrom < bEnd - bFrom ? -1 : 1;
  for (; aFrom < aEnd; ++aFrom, ++bFrom) {
    if (a[aFrom] != b[bFrom]) return a[aFrom] < b[bFrom] ? -1 : 1;
  }
  return 0;
}

}  // namespace

PlainNameOrder::PlainNameOrder(const QCollator& collator) {
  std::vector<char16_t> chars;
  for (char16_t c = kFirstPrintable; c <= kLastPrintable; ++c) chars.push_back(c);
  auto order = [&collator](char16_t a, char16_t b) { return collator.compare(QString(QChar(a)), QString(QChar(b))); };
  // Characters the collator finds equal end up adjacent, and stable_sort keeps them in code order
  // among themselves.
  std::stable_sort(chars.begin(), chars.end(), [&](char16_t a, char16_t b) { return order(a, b) < 0; });
  // Ranks start at 1, so no printable character ever has rank 0, the value of an unset table slot.
  uint8_t rank = 1;
  for (size_t i = 0; i < chars.size(); ++i) {
    // A new rank begins only where the collator sees a difference from the previous character, so
    // pairs that differ only in case share a rank.
    if (i > 0 && order(chars[i - 1], chars[i]) != 0) ++rank;
    rank_[chars[i]] = rank;
  }
}

bool PlainNameOrder::isPlain(const QString& name) {
  qsizetype run = 0;
  for (const QChar c : name) {
    // Control characters and anything past '~' make a name non-plain, which also keeps rank_
    // lookups in range.
    if (c.unicode() < kFirstPrintable || c.unicode() > kLastPrintable) return false;
    run = IsDigit(c.unicode()) ? run + 1 : 0;
    if (run > kLongestPlainNumber) return false;
  }
  return true;
}

PlainNameOrder::Head PlainNameOrder::head(const QString& name) const {
  Head head;
  auto put = [&head](uint8_t byte) {
    // The first 16 bytes are packed big-endian: byte 0 goes to bits 56-63 of words[0], and byte 9
    // to bits 48-55 of words[1]; later bytes only add to the length.
    if (head.length < 16) head.words[size_t(head.length / 8)] |= uint64_t(byte) << (56 - 8 * (head.length % 8));
    ++head.length;
  };
  for (qsizetype i = 0; i < name.size();) {
    const char16_t c = name[i].unicode();
    if (!IsDigit(c)) {
      put(rank_[c]);
      ++i;
      continue;
    }
    const qsizetype end = DigitRunEnd(name, i);
    const qsizetype significant = SkipZeros(name, i, end);
    // A number writes the digits' rank, its count of significant digits, then those digits: "a007"
    // gives rank(a), rank(0), 1, '7'.
    put(rank_[u'0']);
    put(uint8_t(end - significant));
    for (qsizetype d = significant; d < end; ++d) put(uint8_t(name[d].unicode()));
    i = end;
  }
  return head;
}

int PlainNameOrder::compare(const QString& a, const QString& b) const {
  qsizetype i = 0;
  qsizetype j = 0;
  while (i < a.size() && j < b.size()) {
    const char16_t ca = a[i].unicode();
    const char16_t cb = b[j].unicode();
    if (IsDigit(ca) && IsDigit(cb)) {
      const qsizetype aEnd = DigitRunEnd(a, i);
      const qsizetype bEnd = DigitRunEnd(b, j);
      if (const int order = CompareNumbers(a, i, aEnd, b, j, bEnd); order != 0) return order;
      i = aEnd;
      j = bEnd;
      continue;
    }
    // A number sorts where the digits sort among the other characters.
    const uint8_t ra = rank_[IsDigit(ca) ? u'0' : ca];
    const uint8_t rb = rank_[IsDigit(cb) ? u'0' : cb];
    if (ra != rb) return ra < rb ? -1 : 1;
    ++i;
    ++j;
  }
  // When one name runs out first, it is a prefix of the other in this order and sorts first.
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return 0;
}

}  // namespace vkz::shell
