#pragma once
// The one place where an error that escaped an event handler is shown.
#include <QString>

namespace vkz::ui {

// The error's text as the box shows it: a full stop is appended when the text
// ends in a character that sorts after the full stop (a letter, a digit, ...).
QString ErrorBoxText(const QString& text);

// Error icon, the single button OK, the application title as the box's title.
void ShowErrorBox(const QString& text);

}  // namespace vkz::ui
