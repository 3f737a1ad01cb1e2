#pragma once
// Stands in for the desktop's opener while it lives: a script that records
// where it was started and what it was given, then ends with a set status.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QTemporaryDir>

namespace vkz::test {

class StubOpener {
 public:
  explicit StubOpener(int exitStatus = 0);
  ~StubOpener();
  StubOpener(const StubOpener&) = delete;
  StubOpener& operator=(const StubOpener&) = delete;

  struct Call {
    QByteArray folder;    // its working folder
    QByteArray argument;  // the path it was handed, as bytes
  };
  QList<Call> calls() const;

 private:
  QTemporaryDir dir_;
  QString previous_;
};

}  // namespace vkz::test
