#pragma once
#include <QString>

namespace vkz::browser {

// Turns the letters a to z into capitals and nothing else, as the list's
// type-ahead compares names.
inline QString AsciiUpper(const QString& text) {
  QString upper = text;
  for (QChar& c : upper) {
    if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - ('a' - 'A'));
  }
  return upper;
}

}  // namespace vkz::browser
