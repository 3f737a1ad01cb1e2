#pragma once
// The pictures stored inside the program.
#include <QByteArray>
#include <QPixmap>
#include <QString>

namespace vkz::ui {

// Makes the stored pictures reachable; the program and the tests call it once
// before the first window is built.
void InitResources();

QPixmap ResourcePixmap(const QString& name);
QByteArray ResourceBytes(const QString& name);

}  // namespace vkz::ui
