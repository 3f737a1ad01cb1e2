/*
 * Carries out the shell's actions on one item for the views: it builds the item menu and returns
 * the chosen verb, runs verbs, opens items with the default app, and shows the properties dialog.
 * Problems that come back at once are raised as VkzError; failures the opener reports later go
 * through ShowingErrors instead.
 */
#include "ui/browser/item_actions.h"

#include "core/errors.h"
#include "platform/shell/default_action.h"
#include "ui/browser/properties_dialog.h"
#include "ui/browser/shown_errors.h"

#include <QMenu>

namespace vkz::browser {
namespace {

// The opener reports its failure when its process has ended, from the event
// loop: the error is shown there, not thrown into it.
void RaiseOpenerFailure(const QString& text) {
  ShowingErrors([&] { throw VkzError(text.toStdString()); });
}

}  // namespace

QString ChooseItemVerb(QWidget* parent, const TShellFolder& item, const QPoint& globalPos) {
  QMenu menu(parent);
  for (const shell::MenuEntry& entry : shell::ItemMenu(item.absoluteId())) {
    // A menu entry with an empty verb stands for a separator.
    if (entry.verb.isEmpty()) {
      menu.addSeparator();
    } else {
      menu.addAction(entry.caption)->setData(entry.verb);
    }
  }
  const QAction* chosen = menu.exec(globalPos);
  return chosen ? chosen->data().toString() : QString();
}

shell::VerbResult RunItemVerb(QWidget* parent, const TShellFolder& item, const QString& verb) {
  // The properties verb is answered with the program's own dialog and never reaches the shell.
  if (verb == QLatin1String("properties")) {
    ShowItemProperties(parent, item);
    return {true, {}};
  }
  return shell::InvokeVerb(item.absoluteId(), verb, RaiseOpenerFailure);
}

void ReportProblem(const shell::VerbResult& result) {
  if (!result.problem.isEmpty()) throw VkzError(result.problem.toStdString());
}

void OpenItem(const TShellFolder& item) {
  const QString problem = shell::OpenWithDefaultApp(item.parsingPath(), RaiseOpenerFailure);
  if (!problem.isEmpty()) throw VkzError(problem.toStdString());
}

void ShowItemProperties(QWidget* parent, const TShellFolder& item) {
  PropertiesDialog dialog(shell::PropertiesOf(item.absoluteId()), item.icon(false), parent);
  dialog.exec();
}

}  // namespace vkz::browser
