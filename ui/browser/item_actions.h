#pragma once
// The shell's actions on a single item, shared by the list and the tree.
#include "platform/shell/item_menu.h"
#include "ui/browser/t_shell_folder.h"

#include <QPoint>
#include <QString>

class QWidget;

namespace vkz::browser {

// Shows the item menu at a screen position; the chosen verb, or "" for none.
QString ChooseItemVerb(QWidget* parent, const TShellFolder& item, const QPoint& globalPos);
// Runs a verb the shell carries out; "properties" shows the properties
// dialog. The view updates itself when the verb is done, then raises what
// went wrong with ReportProblem.
shell::VerbResult RunItemVerb(QWidget* parent, const TShellFolder& item, const QString& verb);
void ReportProblem(const shell::VerbResult& result);
// The default action: the desktop's opener, in the item's folder. An opener
// that cannot start raises its error here; one that fails later raises it
// from the event loop, so the error box shows it either way.
void OpenItem(const TShellFolder& item);
void ShowItemProperties(QWidget* parent, const TShellFolder& item);

}  // namespace vkz::browser
