#include "ui/support/warning_box.h"

#include <QMessageBox>
#include <QString>

#include "ui/support/message_boxes.h"

namespace vkz::ui {
namespace {

const QString kTitle = QStringLiteral("Warning");

}  // namespace

void Warn(const char* text) { ShowMessageBox(QMessageBox::Warning, kTitle, QString::fromUtf8(text)); }

// With Yes and No as its buttons the box makes No its escape button.
bool WarnAndAsk(const char* text) {
  return ShowMessageBox(QMessageBox::Warning, kTitle, QString::fromUtf8(text), QMessageBox::Yes | QMessageBox::No,
                        QMessageBox::Yes) == QMessageBox::Yes;
}

}  // namespace vkz::ui
