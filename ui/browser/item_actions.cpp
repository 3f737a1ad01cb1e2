#include "ui/browser/item_actions.h"

#include "platform/shell/default_action.h"
#include "platform/shell/item_menu.h"
#include "ui/browser/properties_dialog.h"

#include <QMenu>

namespace vkz {

QString ChooseItemVerb(QWidget* parent, const TShellFolder& item, const QPoint& globalPos) {
  QMenu menu(parent);
  for (const shell::MenuEntry& entry : shell::ItemMenu(item.absoluteId())) {
    if (entry.verb.isEmpty()) {
      menu.addSeparator();
    } else {
      menu.addAction(entry.caption)->setData(entry.verb);
    }
  }
  const QAction* chosen = menu.exec(globalPos);
  return chosen ? chosen->data().toString() : QString();
}

bool RunItemVerb(QWidget* parent, const TShellFolder& item, const QString& verb) {
  if (verb == QLatin1String("properties")) {
    ShowItemProperties(parent, item);
    return true;
  }
  return shell::InvokeVerb(item.absoluteId(), verb);
}

void OpenItem(const TShellFolder& item) { shell::OpenWithDefaultApp(item.parsingPath()); }

void ShowItemProperties(QWidget* parent, const TShellFolder& item) {
  PropertiesDialog dialog(shell::PropertiesOf(item.absoluteId()), item.icon(false), parent);
  dialog.exec();
}

}  // namespace vkz
