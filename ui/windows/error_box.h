#pragma once
// The one place where an error that escaped an event handler is shown.
#include <QString>

namespace vkz::ui {

// The text as ErrorBoxText makes it, the error icon, the single button OK,
// the application title as the box's title.
void ShowErrorBox(const QString& text);

}  // namespace vkz::ui
