/*
 * Lays out the properties dialog: the item's 32-pixel icon beside its name, then a form row for
 * each non-empty property, and an OK button that closes it. Every text is shown as plain text, and
 * the values can be selected with the mouse.
 */
#include "ui/browser/properties_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace vkz::browser {
namespace {

// A file may be called "<b>x": names are never read as markup.
QLabel* PlainLabel(const QString& text) {
  auto* label = new QLabel(text);
  label->setTextFormat(Qt::PlainText);
  return label;
}

}  // namespace

PropertiesDialog::PropertiesDialog(const shell::ItemProperties& properties, const QIcon& icon, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(QStringLiteral("%1 Properties").arg(properties.name));
  auto* form = new QFormLayout;
  auto* picture = new QLabel;
  picture->setPixmap(icon.pixmap(32, 32));
  form->addRow(picture, PlainLabel(properties.name));
  auto addRow = [form](const char* label, const QString& value) {
    // An empty value leaves out its whole row, label included.
    if (value.isEmpty()) return;
    QLabel* text = PlainLabel(value);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    form->addRow(QString::fromLatin1(label), text);
  };
  addRow("Type:", properties.type);
  addRow("Location:", properties.location);
  addRow("Size:", properties.size);
  addRow("Modified:", properties.modified);
  addRow("Accessed:", properties.accessed);
  // Only OK is offered; it accepts the dialog, which ends exec() in ShowItemProperties.
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
}

}  // namespace vkz::browser
