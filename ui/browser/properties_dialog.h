#pragma once
// The item's properties: name, type, location, size and dates.
#include "platform/shell/item_menu.h"

#include <QDialog>
#include <QIcon>

namespace vkz::browser {

class PropertiesDialog : public QDialog {
  Q_OBJECT

 public:
  PropertiesDialog(const shell::ItemProperties& properties, const QIcon& icon, QWidget* parent = nullptr);
};

}  // namespace vkz::browser
