#include "platform/shell/file_transfer.h"

#include "platform/shell/entry_facts.h"
#include "platform/shell/known_places.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>

namespace vkz::shell {
namespace {

constexpr const char* kCopiedFilesFormat = "x-special/gnome-copied-files";

QString FreeName(const QString& folder, const QString& name) {
  QString candidate = JoinPath(folder, name);
  const QFileInfo original(name);
  const QString base = original.completeBaseName().isEmpty() ? name : original.completeBaseName();
  const QString suffix = original.completeBaseName().isEmpty() || original.suffix().isEmpty()
                             ? QString()
                             : QLatin1Char('.') + original.completeSuffix();
  for (int copy = 1; QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink(); ++copy) {
    const QString mark = copy == 1 ? QStringLiteral(" (copy)") : QStringLiteral(" (copy %1)").arg(copy);
    candidate = JoinPath(folder, base + mark + suffix);
  }
  return candidate;
}

bool CopyEntry(const QString& source, const QString& target) {
  const EntryFacts facts = ReadEntryFacts(source);
  if (facts.isLink) return QFile::link(QFileInfo(source).symLinkTarget(), target);
  if (facts.type == EntryType::File) return QFile::copy(source, target);
  if (facts.type != EntryType::Folder) return true;  // FIFOs, sockets, devices: skipped
  if (!QDir().mkdir(target)) return false;
  bool ok = true;
  const QDir folder(source);
  for (const QString& name : folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
    ok = CopyEntry(JoinPath(source, name), JoinPath(target, name)) && ok;
  }
  return ok;
}

bool RemoveEntry(const QString& path) {
  const EntryFacts facts = ReadEntryFacts(path);
  if (facts.type == EntryType::Folder && !facts.isLink) return QDir(path).removeRecursively();
  return QFile::remove(path);
}

bool IsInside(const QString& path, const QString& folder) {
  const QString clean = QDir::cleanPath(path);
  const QString base = QDir::cleanPath(folder);
  return clean == base || clean.startsWith(base.endsWith(QLatin1Char('/')) ? base : base + QLatin1Char('/'));
}

}  // namespace

void PutFilesOnClipboard(const QStringList& paths, bool cut) {
  QList<QUrl> urls;
  QByteArray marked = cut ? "cut" : "copy";
  for (const QString& path : paths) {
    urls.append(QUrl::fromLocalFile(path));
    marked += '\n' + urls.back().toEncoded();
  }
  auto* data = new QMimeData;
  data->setUrls(urls);
  data->setData(QString::fromLatin1(kCopiedFilesFormat), marked);
  QGuiApplication::clipboard()->setMimeData(data);
}

bool ClipboardHasFiles() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  return data && data->hasUrls();
}

bool PasteFilesInto(const QString& folder) {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  if (!data || !data->hasUrls()) return false;
  const bool cut = data->data(QString::fromLatin1(kCopiedFilesFormat)).startsWith("cut");
  QStringList sources;
  for (const QUrl& url : data->urls()) {
    if (url.isLocalFile()) sources.append(url.toLocalFile());
  }
  const bool ok = TransferInto(sources, folder, cut);
  if (ok && cut) QGuiApplication::clipboard()->clear();
  return ok;
}

bool TransferInto(const QStringList& sources, const QString& folder, bool move) {
  bool ok = !sources.isEmpty();
  for (const QString& source : sources) {
    // A folder pasted into itself would copy itself forever.
    if (IsInside(folder, source)) {
      ok = false;
      continue;
    }
    if (move && QFileInfo(source).path() == QDir::cleanPath(folder)) continue;
    const QString target = FreeName(folder, QFileInfo(source).fileName());
    if (move && QFile::rename(source, target)) continue;
    const bool copied = CopyEntry(source, target);
    if (copied && move) RemoveEntry(source);
    ok = copied && ok;
  }
  return ok;
}

}  // namespace vkz::shell
