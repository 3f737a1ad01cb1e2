#pragma once
// A fast path for the order of names made only of printable ASCII characters,
// which most file names are. It gives the collator's own order (numeric mode,
// case ignored): each character has the rank the collator gives it, read once
// from the collator itself, and runs of digits compare by their value.
#include <QCollator>
#include <QString>
#include <array>
#include <cstdint>

namespace vkz::shell {

class PlainNameOrder {
 public:
  explicit PlainNameOrder(const QCollator& collator);

  // Printable ASCII only, and no run of digits too long to be a plain number.
  static bool isPlain(const QString& name);
  // <0, 0, >0 as the collator orders two plain names; 0 when it finds them equal.
  int compare(const QString& a, const QString& b) const;

  // The first 16 bytes of a plain name's order key, in two big-endian words,
  // and the key's whole length. Keys compare bytewise as the names compare: a
  // character is its rank, a number is the digits' rank, its count of
  // significant digits and those digits. Sorting compares the heads without
  // touching the names, which keeps a large sort in the cache.
  struct Head {
    std::array<uint64_t, 2> words{};
    int length = 0;
  };
  Head head(const QString& name) const;

 private:
  std::array<uint8_t, 128> rank_{};
};

}  // namespace vkz::shell
