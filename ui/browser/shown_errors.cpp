/*
 * Runs actions under a catch-all: any exception goes to the installed shower. When no shower is
 * set, its what() text goes to standard error, or just "error" for an exception not derived from
 * std::exception.
 */
#include "ui/browser/shown_errors.h"

#include <iostream>
#include <utility>

namespace vkz::browser {
namespace {

std::function<void(std::exception_ptr)>& Shower() {
  static std::function<void(std::exception_ptr)> show;
  return show;
}

void WriteToStandardError(std::exception_ptr error) {
  try {
    std::rethrow_exception(std::move(error));
  } catch (const std::exception& known) {
    std::cerr << known.what() << '\n';
  } catch (...) {
    std::cerr << "error\n";
  }
}

}  // namespace

void SetErrorShower(std::function<void(std::exception_ptr)> show) { Shower() = std::move(show); }

void ShowingErrors(const std::function<void()>& action) {
  try {
    action();
  } catch (...) {
    const std::exception_ptr error = std::current_exception();
    if (Shower())
      Shower()(error);
    else
      WriteToStandardError(error);
  }
}

}  // namespace vkz::browser
