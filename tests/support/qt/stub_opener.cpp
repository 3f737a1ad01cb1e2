/*
 * Writes an executable shell script into a temporary folder and makes it the shell's opener until
 * destruction. Each run of the script appends two lines to a log: its physical working folder,
 * then its first argument. calls reads that log back.
 */
#include "support/qt/stub_opener.h"

#include "platform/shell/default_action.h"

#include <QFile>

namespace vkz::test {

StubOpener::StubOpener(int exitStatus) : previous_(shell::OpenerProgram()) {
  const QString script = dir_.filePath(QStringLiteral("opener"));
  QFile file(script);
  if (file.open(QIODevice::WriteOnly)) {
    file.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n%s\\n' \"$(pwd -P)\" \"$1\" >> '%1'\nexit %2\n")
                   .arg(dir_.filePath(QStringLiteral("calls")))
                   .arg(exitStatus)
                   .toUtf8());
    file.close();
    // Owner read, write and execute, so that the script can be started.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  shell::SetOpenerProgram(script);
}

StubOpener::~StubOpener() { shell::SetOpenerProgram(previous_); }

QList<StubOpener::Call> StubOpener::calls() const {
  QFile log(dir_.filePath(QStringLiteral("calls")));
  QList<Call> calls;
  if (!log.open(QIODevice::ReadOnly)) return calls;
  const QList<QByteArray> lines = log.readAll().split('\n');
  // The condition i + 1 < size drops the empty piece after the last newline: "/a\n/b\n" splits
  // into three pieces and gives one call.
  for (qsizetype i = 0; i + 1 < lines.size(); i += 2) calls.append({lines[i], lines[i + 1]});
  return calls;
}

}  // namespace vkz::test
