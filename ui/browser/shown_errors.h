#pragma once
// Errors of event handlers are shown where they happen: an exception must
// never cross Qt's event loop, which leaves its behaviour undefined.
#include <exception>
#include <functional>

namespace vkz::browser {

// How the program shows the error being handled; set once at start-up (the
// window program's error box). Until then errors go to standard error.
void SetErrorShower(std::function<void(std::exception_ptr)> show);

// Runs `action`; an error it raises is shown and goes no further.
void ShowingErrors(const std::function<void()>& action);

}  // namespace vkz::browser
