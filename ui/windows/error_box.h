#pragma once
// The error box: where every error of an event handler is shown.
#include <QString>
#include <exception>

namespace vkz::ui {

// The text as ErrorBoxText makes it, the error icon, the single button OK,
// the application title as the box's title.
void ShowErrorBox(const QString& text);

// The error box of an exception: its text, "Out of memory" or "Unknown error".
void ShowErrorBoxFor(std::exception_ptr error);

}  // namespace vkz::ui
