#pragma once
// The program's message boxes: modal, centred on the screen, with the given
// icon, title, text and buttons.
#include <QMessageBox>
#include <QString>

namespace vkz::ui {

QMessageBox::StandardButton ShowMessageBox(QMessageBox::Icon icon, const QString& title, const QString& text,
                                           QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                           QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

}  // namespace vkz::ui
