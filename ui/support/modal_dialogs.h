#pragma once
// Every modal dialog of the program runs through RunModal, so that a test can
// answer a dialog without a user: it replaces the runner, looks at the dialog
// exactly as it was built for the user, and returns the result to act on.
#include <functional>

class QDialog;

namespace vkz::ui {

// Runs the dialog's own event loop and returns its result (for a message box,
// the standard button that was pressed).
using DialogRunner = std::function<int(QDialog&)>;

int RunModal(QDialog& dialog);

// Installs a runner and returns the one it replaces; an empty runner restores
// the real one.
DialogRunner ReplaceDialogRunner(DialogRunner runner);

}  // namespace vkz::ui
