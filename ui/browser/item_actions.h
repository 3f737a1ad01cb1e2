#pragma once
// The shell's actions on a single item, shared by the list and the tree.
#include "ui/browser/t_shell_folder.h"

#include <QPoint>
#include <QString>

class QWidget;

namespace vkz {

// Shows the item menu at a screen position; the chosen verb, or "" for none.
QString ChooseItemVerb(QWidget* parent, const TShellFolder& item, const QPoint& globalPos);
// Runs a verb the shell carries out; true when it reports success.
// "properties" shows the properties dialog.
bool RunItemVerb(QWidget* parent, const TShellFolder& item, const QString& verb);
// The default action: the desktop's opener, in the item's folder.
void OpenItem(const TShellFolder& item);
void ShowItemProperties(QWidget* parent, const TShellFolder& item);

}  // namespace vkz
