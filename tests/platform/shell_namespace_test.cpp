// The shell namespace stand-in: paths, drives, names, order, sizes, columns,
// special entries, renaming and the trash.
#include "platform/shell/default_action.h"
#include "platform/shell/drive_path.h"
#include "platform/shell/entry_facts.h"
#include "platform/shell/file_names.h"
#include "platform/shell/file_transfer.h"
#include "platform/shell/folder_listing.h"
#include "platform/shell/item_menu.h"
#include "platform/shell/known_places.h"
#include "platform/shell/mounted_drives.h"
#include "platform/shell/name_order.h"
#include "platform/shell/shell_folder.h"
#include "platform/shell/size_text.h"
#include "platform/shell/trash.h"
#include "support/qt/browser_test_main.h"
#include "support/qt/file_bytes.h"
#include "support/qt/folder_fixture.h"
#include "support/qt/stub_opener.h"
#include "support/qt/test_home.h"
#include "ui/browser/browser_setup.h"
#include "ui/browser/folder_items.h"
#include "ui/browser/t_shell_folder.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QMimeData>
#include <QPointer>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QtTest>
#include <cstring>

namespace vkz::test {

using namespace vkz::shell;
using namespace vkz::browser;

namespace {

// Sorts the collected texts, so a comparison with an expected list holds whatever order the
// listing returned them in.
QStringList Names(const std::vector<IdElement>& elements) {
  QStringList names;
  for (const IdElement& element : elements) names.append(element.text);
  names.sort();
  return names;
}

// Keeps the columns' own order, because the order of the default columns is part of what the tests
// check.
QStringList Headings(const std::vector<ListColumn>& columns) {
  QStringList headings;
  for (const ListColumn& column : columns) headings.append(column.heading.text);
  return headings;
}

// What watches for the end of each opener the application started: the
// watch goes once the opener's exit has been handled.
QList<QSocketNotifier*> OpenerWatches() {
  // Only direct children of the application object are searched. A test takes this set before and
  // after one open, and the difference is the watch that open added.
  return QCoreApplication::instance()->findChildren<QSocketNotifier*>(Qt::FindDirectChildrenOnly);
}

// A folder on another volume than the home, or "" when there is none.
QString OtherVolumeFolder(const QTemporaryDir& dir) {
  // Both paths are stat-ed. Equal st_dev means the temporary folder is on the home's filesystem,
  // so it cannot serve as a second volume.
  struct stat home {};
  struct stat other {};
  // An invalid temporary folder or a failed stat of either path also gives the empty result, and
  // callers skip on isEmpty.
  if (!dir.isValid() || stat(QFile::encodeName(QDir::homePath()).constData(), &home) != 0 ||
      stat(QFile::encodeName(dir.path()).constData(), &other) != 0 || home.st_dev == other.st_dev) {
    return QString();
  }
  return dir.path();
}

// Uses lstat, so a dangling link still counts as existing. The path goes in as raw bytes, so a
// name that is not valid UTF-8 is looked up unchanged.
bool RawExists(const QByteArray& path) {
  struct stat info {};
  return lstat(path.constData(), &info) == 0;
}

// Reads the whole file as undecoded bytes through plain open and read, so tests can search it for
// percent escapes. A failed open gives an empty array.
QByteArray RawRead(const QByteArray& path) {
  QByteArray text;
  const int fd = ::open(path.constData(), O_RDONLY);
  if (fd < 0) return text;
  char buffer[4096];
  // A read error returns -1 and ends the loop just as end of file does, keeping whatever was read
  // before it.
  for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, got);
  ::close(fd);
  return text;
}

// Column 1 (size) and 2 (type) of an entry of the fixture.
QStringList SizeAndType(const test::FolderFixture& fixture, const QString& name) {
  // Builds a Folder on the fixture's id and asks for the details of a single entry element. That
  // element is given a false second field.
  const Folder folder(fixture.id());
  return folder.detailsOf({IdElement{IdKind::Entry, false, name}}, 1, 2);
}

}  // namespace

// Qt Test runs each private slot as one test. A slot ending in _data adds rows for the slot of the
// same name, and QFETCH reads the current row's columns.
class ShellNamespaceTest : public QObject {
  Q_OBJECT

 private slots:
  void drivePath_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("isDrive");
    // clang-format off
    QTest::newRow("root") << "/" << true;
    QTest::newRow("folder") << "/home/user" << true;
    QTest::newRow("network") << "//server/share" << false;
    QTest::newRow("virtual folder") << "Computer" << false;
    QTest::newRow("relative") << "home/user" << false;
    QTest::newRow("empty") << "" << false;
    // clang-format on
  }
  void drivePath() {
    QFETCH(QString, path);
    QFETCH(bool, isDrive);
    QCOMPARE(IsDrivePath(path), isDrive);
    // The std::string_view overload must agree with the QString one on every row.
    QCOMPARE(IsDrivePath(std::string_view(path.toStdString())), isDrive);
  }

  void mountTableKeepsRealLocalVolumesOnce() {
    // The table mixes proc, tmpfs and overlay mounts, a read-only squashfs loop device, a network
    // mount and one repeated line. The expected result keeps "/", "/mnt/my disk" and "/boot" in
    // table order, turns the \040 escape into a space and drops the repeat.
    const QString table = QStringLiteral(
        "proc /proc proc rw 0 0\n"
        "/dev/vda / ext4 rw 0 0\n"
        "tmpfs /run tmpfs rw 0 0\n"
        "/dev/sdb1 /mnt/my\\040disk ext4 rw 0 0\n"
        "/dev/loop3 /snap/core/1 squashfs ro 0 0\n"
        "server:/export /net nfs rw 0 0\n"
        "overlay /var/lib/x overlay rw 0 0\n"
        "/dev/sdb1 /mnt/my\\040disk ext4 rw 0 0\n"
        "/dev/sdc1 /boot vfat rw 0 0\n");
    QCOMPARE(LocalMountPoints(table), QStringList({"/", "/mnt/my disk", "/boot"}));
    // MountedDrives reads the running system, so only the presence of the root is checked.
    QVERIFY(MountedDrives().contains(QStringLiteral("/")));
  }

  void sizeText_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("text");
    // clang-format off
    QTest::newRow("empty file") << "en_US" << qint64(0) << "0 KB";
    QTest::newRow("one byte") << "en_US" << qint64(1) << "1 KB";
    QTest::newRow("exactly 1 KB") << "en_US" << qint64(1024) << "1 KB";
    QTest::newRow("one byte more") << "en_US" << qint64(1025) << "2 KB";
    QTest::newRow("grouped, English") << "en_US" << qint64(1536000) * 1024 << "1,536,000 KB";
    // 1536000 × 1024 − 5 bytes still rounds up to 1,536,000 KB, so this row checks the rounding
    // and the German dot grouping together.
    QTest::newRow("grouped, German") << "de_DE" << qint64(1536000) * 1024 - 5 << "1.536.000 KB";
    // clang-format on
  }
  void sizeText() {
    QFETCH(QString, locale);
    QFETCH(qint64, bytes);
    QFETCH(QString, text);
    // The default locale is restored before the comparison. A failing QCOMPARE returns at once,
    // and a locale left changed would alter every later test.
    const QLocale before;
    QLocale::setDefault(QLocale(locale));
    const QString got = SizeText(bytes);
    QLocale::setDefault(before);
    QCOMPARE(got, text);
  }

  void namesOrderNumericallyAndIgnoreCaseButNeverTie_data() {
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    // clang-format off
    QTest::newRow("numbers") << "file9" << "file10";
    QTest::newRow("case ignored") << "apple" << "Banana";
    QTest::newRow("case ignored, other way") << "Apple" << "banana";
    QTest::newRow("numbers inside") << "v2.txt" << "v11.txt";
    QTest::newRow("only case differs") << "README" << "readme";
    // clang-format on
  }
  void namesOrderNumericallyAndIgnoreCaseButNeverTie() {
    QFETCH(QString, first);
    QFETCH(QString, second);
    const int16_t forward = CompareNames(first, second);
    // A nonzero result, negated when the arguments are swapped, makes the order strict and
    // antisymmetric for every row.
    QVERIFY(forward != 0);
    QCOMPARE(CompareNames(second, first), int16_t(-forward));
    // The direction is checked only where the names differ beyond case. For README against readme,
    // only the absence of a tie and the antisymmetry are checked.
    if (QString::compare(first, second, Qt::CaseInsensitive) != 0) QCOMPARE(forward, int16_t(-1));
    // Keys built once per name must compare exactly as the names do, so sorting by precomputed
    // keys gives the same order.
    QCOMPARE(CompareNameKeys(MakeNameKey(first), MakeNameKey(second)), forward);
  }

  // Plain ASCII names take a fast path that must give the collator's order.
  void plainNamesOrderAsTheCollatorDoes() {
    QStringList names;
    // Every printable ASCII character from 0x20 through 0x7e becomes a one-character name, and
    // every ordered pair of them is compared: 95 × 95 = 9025 pairs.
    for (char16_t c = 0x20; c <= 0x7e; ++c) names.append(QString(QChar(c)));
    QList<QPair<QString, QString>> pairs;
    for (const QString& a : names) {
      for (const QString& b : names) pairs.append({a, b});
    }
    // Random names draw from both letter cases, digits, space and punctuation, with lengths 0 to
    // 23. The fixed seed gives the same 40000 pairs on each run.
    const QString alphabet = QStringLiteral("aAbBkKzZ0123456789 ._-~!#()[]+,;=@'&$%^{}");
    QRandomGenerator random(20260101);
    auto randomName = [&] {
      QString name;
      for (int length = random.bounded(24); length > 0; --length) name += alphabet[random.bounded(alphabet.size())];
      return name;
    };
    for (int i = 0; i < 40000; ++i) pairs.append({randomName(), randomName()});
    // Hand-picked pairs cover leading zeros, a space before a digit, the empty name, numbers of
    // different lengths, long names with a trailing number, and non-ASCII letters, which must
    // leave the plain path.
    pairs.append({{"file01", "file1"},
                  {"a1b", "a01b"},
                  {"x 1", "x1"},
                  {"", "a"},
                  {"9", "10"},
                  {"0", "00"},
                  {"x0", "x0b"},
                  {"report-2024-0001.txt", "report-2024-01.txt"},
                  {"a-very-long-plain-name-17", "a-very-long-plain-name-9"},
                  {"ü", "u"},
                  {"é1", "e2"}});
    int mismatches = 0;
    QString first;
    for (const auto& [a, b] : pairs) {
      const int16_t expected = CompareNamesByCollator(a, b);
      // A pair passes only when both the direct comparison and the key comparison equal the
      // collator's result.
      if (CompareNames(a, b) == expected && CompareNameKeys(MakeNameKey(a), MakeNameKey(b)) == expected) continue;
      // Every mismatch is counted, but only the first is kept for the failure message.
      if (mismatches++ == 0) first = QStringLiteral("'%1' vs '%2'").arg(a, b);
    }
    QVERIFY2(mismatches == 0, qPrintable(QStringLiteral("%1 mismatches, first %2").arg(mismatches).arg(first)));
  }

  void enumerationFollowsObjectTypesAndHidesDotNames() {
    test::FolderFixture fixture;
    fixture.makeFolder("dir");
    fixture.makeFolder(".hidden-dir");
    fixture.makeFile("file.txt");
    fixture.makeFile(".hidden-file");
    const QString path = fixture.path();
    // The folder and non-folder flags select independently, and dot names appear only when the
    // hidden flag is added.
    QCOMPARE(Names(*ListFolder(path, kEnumFolders)), QStringList({"dir"}));
    QCOMPARE(Names(*ListFolder(path, kEnumNonFolders)), QStringList({"file.txt"}));
    QCOMPARE(Names(*ListFolder(path, kEnumFolders | kEnumNonFolders)), QStringList({"dir", "file.txt"}));
    QCOMPARE(Names(*ListFolder(path, kEnumFolders | kEnumNonFolders | kEnumHidden)),
             QStringList({".hidden-dir", ".hidden-file", "dir", "file.txt"}));
    // A folder that does not exist gives no value at all, not an empty list.
    QVERIFY(!ListFolder(fixture.pathOf("missing"), kEnumFolders).has_value());
  }

  void unreadableFolderListsNothing() {
    // The superuser ignores permission bits and could list the locked folder, so the check would
    // not hold.
    if (geteuid() == 0) QSKIP("permissions do not bind the superuser");
    test::FolderFixture fixture;
    fixture.makeFolder("locked/inside");
    // Leaving only the owner's write bit removes read and execute, so the folder cannot be listed.
    QFile::setPermissions(fixture.pathOf("locked"), QFile::WriteOwner);
    const auto items =
        ReadFolderItems(TShellFolder::fromAbsoluteId(fixture.idOf("locked")), otFolders | otNonFolders, true, true);
    // Permissions are restored before the check, so the fixture can still be removed when the
    // check fails.
    QFile::setPermissions(fixture.pathOf("locked"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(items.empty());
  }

  void namesOfTheDesktopComputerHomeAndFiles() {
    // The empty id list is the desktop, and its parsing path is the Desktop folder inside the
    // home.
    const auto desktop = TShellFolder::fromAbsoluteId({});
    QCOMPARE(desktop->normalName(), QStringLiteral("Desktop"));
    QCOMPARE(desktop->inFolderName(), QStringLiteral("Desktop"));
    QCOMPARE(desktop->parsingPath(), QDir::homePath() + QStringLiteral("/Desktop"));

    // The computer element parses to a name that is not a drive path, yet it is a folder.
    const auto computer = TShellFolder::fromAbsoluteId({IdElement{IdKind::Computer, true, {}}});
    QCOMPARE(computer->parsingPath(), QStringLiteral("Computer"));
    QVERIFY(!IsDrivePath(computer->parsingPath()));
    QVERIFY(computer->isFolder());

    const auto root = TShellFolder::fromAbsoluteId(IdListFromPath(QStringLiteral("/")));
    QCOMPARE(root->parsingPath(), QStringLiteral("/"));
    // The root's id holds two elements; the next test shows the first is the computer and the
    // second the drive.
    QCOMPARE(root->absoluteId().size(), size_t(2));
    QVERIFY(IsDrivePath(root->parsingPath()));

    const auto home = TShellFolder::fromAbsoluteId(IdListFromPath(QDir::homePath()));
    // The home folder's in-folder name is the user's name, not the last part of its path.
    QCOMPARE(home->inFolderName(), UserName());
    QCOMPARE(home->parsingPath(), QDir::homePath());

    test::FolderFixture fixture;
    fixture.makeFile("notes.txt", 3);
    const auto file = TShellFolder::fromAbsoluteId(fixture.idOf("notes.txt"));
    QCOMPARE(file->inFolderName(), QStringLiteral("notes.txt"));
    QCOMPARE(file->parsingPath(), fixture.pathOf("notes.txt"));
    QVERIFY(!file->isFolder());
    // A file gives no shell folder.
    QVERIFY(!file->shellFolder());
  }

  void idsFromPathsGoThroughDesktopHomeOrDrive() {
    // The Desktop folder is created in the test home, so the path exists.
    QDir().mkpath(QDir::homePath() + QStringLiteral("/Desktop/on-desktop"));
    const ItemIdList onDesktop = IdListFromPath(QDir::homePath() + QStringLiteral("/Desktop/on-desktop"));
    // A path under the Desktop becomes one element, relative to the desktop root.
    QCOMPARE(onDesktop.size(), size_t(1));
    QCOMPARE(onDesktop[0].text, QStringLiteral("on-desktop"));

    // The ".." is resolved first, so the path leaves the Desktop and lands in the home. That gives
    // three elements: the home, x and y.
    const ItemIdList inHome = IdListFromPath(QDir::homePath() + QStringLiteral("/Desktop/../x/y"));
    QCOMPARE(inHome.size(), size_t(3));
    QVERIFY(inHome[0].kind == IdKind::Home);

    // A path outside the home goes computer, drive, then its parts, and PathOf turns the id back
    // into the same path. The last element is flagged as a folder.
    const ItemIdList elsewhere = IdListFromPath(QStringLiteral("/usr/lib"));
    QVERIFY(elsewhere[0].kind == IdKind::Computer);
    QVERIFY(elsewhere[1].kind == IdKind::Drive);
    QCOMPARE(PathOf(elsewhere), QStringLiteral("/usr/lib"));
    QVERIFY(elsewhere.back().folderHint);
  }

  void specialEntriesAreShownAsFilesAndNeverRead() {
    test::FolderFixture fixture;
    fixture.makeFolder("real-dir");
    // Builds a link to a folder, a dangling link, a link to a character device, a FIFO and a bound
    // Unix socket in the fixture.
    QVERIFY(QFile::link(fixture.pathOf("real-dir"), fixture.pathOf("link-to-dir")));
    QVERIFY(QFile::link(QStringLiteral("nowhere"), fixture.pathOf("broken-link")));
    QVERIFY(QFile::link(QStringLiteral("/dev/null"), fixture.pathOf("device-link")));
    QCOMPARE(mkfifo(QFile::encodeName(fixture.pathOf("pipe")).constData(), 0600), 0);
    const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray socketPath = QFile::encodeName(fixture.pathOf("socket"));
    // sun_path also needs room for the terminating zero, so the path must be shorter than the
    // buffer.
    QVERIFY(socketPath.size() < int(sizeof address.sun_path));
    qstrcpy(address.sun_path, socketPath.constData());
    // bind creates the socket's entry in the fixture folder.
    QCOMPARE(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    const auto listed = *ListFolder(fixture.path(), kEnumFolders);
    // When only folders are asked for, just the real folder and the link that resolves to a folder
    // are listed.
    QCOMPARE(Names(listed), QStringList({"link-to-dir", "real-dir"}));
    // A link to a folder binds as a folder.
    QVERIFY(Folder(fixture.id()).bindToObject({IdElement{IdKind::Entry, true, "link-to-dir"}}));

    // A reader of the FIFO would block here forever.
    QCOMPARE(SizeAndType(fixture, "pipe"), QStringList({"0 KB", "Pipe"}));
    QCOMPARE(SizeAndType(fixture, "socket"), QStringList({"0 KB", "Socket"}));
    // The broken link shows 1 KB while the pipe, the socket and the device link show 0 KB, and the
    // link to a folder shows no size.
    QCOMPARE(SizeAndType(fixture, "broken-link"), QStringList({"1 KB", "Broken Link"}));
    QCOMPARE(SizeAndType(fixture, "device-link"), QStringList({"0 KB", "Character Device"}));
    QCOMPARE(SizeAndType(fixture, "link-to-dir"), QStringList({"", "Folder"}));
    // A pipe is never bound as an object.
    QVERIFY(!Folder(fixture.id()).bindToObject({IdElement{IdKind::Entry, false, "pipe"}}));
    ::close(sock);
  }

  void columnsShownByDefault() {
    test::FolderFixture fixture;
    // Binding the empty id gives the fixture folder itself, whose default columns are checked.
    QCOMPARE(Headings(DefaultColumns(Folder(fixture.id()).bindToObject({}).get())),
             QStringList({"Name", "Size", "Type", "Date Modified"}));
    // A heading exists at index 4, past the four default columns.
    QVERIFY(Folder(fixture.id()).headingOf(4).has_value());  // there is more, not shown by default
    // The computer folder shows drive columns in place of size and date.
    const Folder computer({IdElement{IdKind::Computer, true, {}}});
    QCOMPARE(Headings(DefaultColumns(&computer)), QStringList({"Name", "Type", "Total Size", "Free Space"}));
  }

  void renameNeverReplacesAndRefusesBadNames() {
    test::FolderFixture fixture;
    fixture.makeFile("a.txt", 5);
    fixture.makeFile("b.txt", 7);
    const Folder folder(fixture.id());
    const ItemIdList a{IdElement{IdKind::Entry, false, "a.txt"}};
    // Refused names are an existing sibling, the empty name, "..", and a name with a slash. Each
    // gives no value.
    for (const QString& refused :
         {QStringLiteral("b.txt"), QStringLiteral(""), QStringLiteral(".."), QStringLiteral("sub/a.txt")}) {
      QVERIFY2(!folder.setNameOf(a, refused).has_value(), qPrintable(refused));
    }
    // b.txt still holds its 7 bytes, so the refused rename onto it replaced nothing.
    QCOMPARE(QFileInfo(fixture.pathOf("b.txt")).size(), qint64(7));
    // A successful rename returns the element with its new name.
    QCOMPARE(folder.setNameOf(a, QStringLiteral("c.txt"))->text, QStringLiteral("c.txt"));
    QVERIFY(QFileInfo::exists(fixture.pathOf("c.txt")));
    QVERIFY(!QFileInfo::exists(fixture.pathOf("a.txt")));
  }

  void deleteMovesToTheTrash() {
    test::FolderFixture fixture;
    fixture.makeFile("old.txt", 10);
    // The delete verb reports done, and the file must turn up in the trash rather than be removed.
    QVERIFY(InvokeVerb(fixture.idOf("old.txt"), QStringLiteral("delete")).done);
    QVERIFY(!QFileInfo::exists(fixture.pathOf("old.txt")));
    // The trash sits under XDG_DATA_HOME as Trash, with the file kept in files and a
    // name.trashinfo record kept in info.
    const QString trash = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Trash");
    QVERIFY(QFileInfo::exists(trash + QStringLiteral("/files/old.txt")));
    QVERIFY(QFileInfo::exists(trash + QStringLiteral("/info/old.txt.trashinfo")));
  }

  void fileNameBytesComeBackExactly_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");
    // clang-format off
    QTest::newRow("plain") << QByteArray("notes.txt") << QStringLiteral("notes.txt");
    QTest::newRow("UTF-8") << QByteArray("caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80") << QStringLiteral("café € 😀");
    // In the rows with invalid UTF-8, the shown name has one U+FFFD for each byte that is not part
    // of a valid sequence.
    QTest::newRow("Latin-1 byte") << QByteArray("caf\xe9.txt") << QStringLiteral("caf\uFFFD.txt");
    QTest::newRow("cut sequence") << QByteArray("a\xe2\x82") << QStringLiteral("a\uFFFD\uFFFD");
    QTest::newRow("overlong slash") << QByteArray("\xc0\xaf") << QStringLiteral("\uFFFD\uFFFD");
    QTest::newRow("surrogate") << QByteArray("\xed\xa0\x80") << QStringLiteral("\uFFFD\uFFFD\uFFFD");
    QTest::newRow("past U+10FFFF") << QByteArray("\xf4\x90\x80\x80") << QStringLiteral("\uFFFD\uFFFD\uFFFD\uFFFD");
    QTest::newRow("byte after a pair") << QByteArray("\xf0\x9f\x98\x80\x80") << QStringLiteral("😀\uFFFD");
    // clang-format on
  }
  void fileNameBytesComeBackExactly() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    const QString name = DecodeFileName(bytes);
    // Whatever the bytes, encoding the decoded name gives them back exactly, so the name always
    // leads back to the same file.
    QCOMPARE(EncodeFileName(name), bytes);
    QCOMPARE(ShownName(name), shown);
    // For valid UTF-8, the decoded name is the plain UTF-8 decoding.
    if (!shown.contains(QChar(0xFFFD))) QCOMPARE(name, QString::fromUtf8(bytes));
  }

  void namesThatAreNotUtf8KeepTheirBytesThroughTheNamespace() {
    test::FolderFixture fixture;
    const QString raw = fixture.makeRawFile("caf\xe9.txt", 5);
    const QByteArray rawPath = QFile::encodeName(fixture.path()) + "/caf\xe9.txt";
    const std::vector<IdElement> listed = *ListFolder(fixture.path(), kEnumNonFolders);
    QCOMPARE(listed.size(), size_t(1));
    // The listing gives back the same name text that makeRawFile returned for the raw bytes.
    QCOMPARE(listed[0].text, raw);
    const ItemIdList id = Concat(fixture.id(), {listed[0]});
    // The path built from the id encodes to the file's raw bytes, and the facts read through it
    // see the 5-byte size.
    QCOMPARE(EncodeFileName(PathOf(id)), rawPath);
    QCOMPARE(ReadEntryFacts(PathOf(id)).size, qint64(5));
    QCOMPARE(SizeAndType(fixture, raw).value(0), QStringLiteral("1 KB"));

    const Folder folder(fixture.id());
    // The entry is renamed to a plain name and back to the raw one, and the original bytes must
    // exist on disk afterwards.
    QCOMPARE(folder.setNameOf({listed[0]}, QStringLiteral("plain.txt"))->text, QStringLiteral("plain.txt"));
    QVERIFY(QFileInfo::exists(fixture.pathOf("plain.txt")));
    QCOMPARE(folder.setNameOf({IdElement{IdKind::Entry, false, "plain.txt"}}, raw)->text, raw);
    QVERIFY(RawExists(rawPath));

    // MoveToTrash returns an empty string when it succeeds.
    QCOMPARE(MoveToTrash(PathOf(id)), QString());
    QVERIFY(!RawExists(rawPath));
    const QString trash = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Trash");
    QVERIFY(RawExists(QFile::encodeName(trash) + "/files/caf\xe9.txt"));
    const QByteArray info = RawRead(QFile::encodeName(trash) + "/info/caf\xe9.txt.trashinfo");
    // The info record holds the original path percent-encoded with slashes kept, so the non-UTF-8
    // byte appears as an escape.
    QVERIFY2(info.contains("\nPath=" + rawPath.toPercentEncoding("/") + "\n"), info.constData());
    QVERIFY(info.contains("%E9.txt"));
  }

  void trashThatCannotBeUsedSaysWhy() {
    test::FolderFixture fixture;
    fixture.makeFile("kept.txt", 1);
    const QString trash = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Trash");
    const QString aside = trash + QStringLiteral("-aside");
    // Any existing trash is moved aside, and a plain file takes its place so the trash folder
    // cannot be used.
    QVERIFY(!QFileInfo::exists(trash) || QDir().rename(trash, aside));
    QFile blocker(trash);  // a file where the trash folder would be
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const VerbResult result = InvokeVerb(fixture.idOf("kept.txt"), QStringLiteral("delete"));
    // The trash is restored before the checks, so a failure does not leave the blocking file for
    // later tests.
    QFile::remove(trash);
    if (QFileInfo::exists(aside)) QDir().rename(aside, trash);
    QVERIFY(!result.done);
    // The message names the file, the trash folder and the strerror text for ENOTDIR.
    QCOMPARE(result.problem,
             QStringLiteral("Cannot move \"%1\" to the trash. The trash folder \"%2\" cannot be used: %3")
                 .arg(fixture.pathOf("kept.txt"), trash, QString::fromLocal8Bit(strerror(ENOTDIR))));
    // The file stays where it was.
    QVERIFY(QFileInfo::exists(fixture.pathOf("kept.txt")));
  }

  void itemsOnAnotherVolumeGoToThatVolumesTrash() {
    // /dev/shm is tried as a second volume, and the test skips when it shares the home's device.
    const QTemporaryDir dir(QStringLiteral("/dev/shm/vkz-volume-XXXXXX"));
    const QString other = OtherVolumeFolder(dir);
    if (other.isEmpty()) QSKIP("no second volume to put a file on");
    const QByteArray file = QFile::encodeName(other) + "/gone\xe9.txt";
    // The file with a non-UTF-8 name is created with open and then closed, and a close result of 0
    // confirms the create.
    QVERIFY(::close(::open(file.constData(), O_WRONLY | O_CREAT, 0644)) == 0);
    QCOMPARE(MoveToTrash(DecodeFileName(file)), QString());
    QVERIFY(!RawExists(file));
    // The volume's own trash, at its top folder, records the path from there.
    const QByteArray volumeTrash = "/dev/shm/.Trash-" + QByteArray::number(getuid());
    QVERIFY(RawExists(volumeTrash + "/files/gone\xe9.txt"));
    const QByteArray info = RawRead(volumeTrash + "/info/gone\xe9.txt.trashinfo");
    // The recorded path is relative to the volume's top: the temporary folder's name, then the
    // percent-encoded file name.
    QVERIFY2(info.contains("\nPath=" + QFile::encodeName(QFileInfo(other).fileName()) + "/gone%E9.txt\n"),
             info.constData());
    ::unlink(QByteArray(volumeTrash + "/files/gone\xe9.txt").constData());
    ::unlink(QByteArray(volumeTrash + "/info/gone\xe9.txt.trashinfo").constData());
  }

  void copyAndPasteKeepBothNames() {
    test::FolderFixture fixture;
    fixture.makeFile("a.txt", 3);
    fixture.makeFolder("into");
    fixture.makeFile("into/a.txt", 1);
    PutFilesOnClipboard({fixture.pathOf("a.txt")}, false);
    // Each paste onto a taken name adds a numbered copy, first "a (copy).txt" and then "a (copy
    // 2).txt". The first copy holds the source's 3 bytes, and the 1-byte file already there stays.
    QVERIFY(PasteFilesInto(fixture.pathOf("into")).changed);
    QVERIFY(PasteFilesInto(fixture.pathOf("into")).changed);
    QCOMPARE(QFileInfo(fixture.pathOf("into/a.txt")).size(), qint64(1));
    QCOMPARE(QFileInfo(fixture.pathOf("into/a (copy).txt")).size(), qint64(3));
    QVERIFY(QFileInfo::exists(fixture.pathOf("into/a (copy 2).txt")));
    // A folder is never pasted into itself.
    QVERIFY(!TransferInto({fixture.pathOf("into")}, fixture.pathOf("into"), false).complete());
  }

  // A move to another volume copies and removes what it copied: a special
  // file is never read, so it is neither copied nor removed, and the folder
  // that holds it stays.
  void moveAcrossVolumesLeavesWhatItCouldNotCopy() {
    const QTemporaryDir dir(QStringLiteral("/dev/shm/vkz-volume-XXXXXX"));
    const QString other = OtherVolumeFolder(dir);
    if (other.isEmpty()) QSKIP("no second volume to move from");
    const QString source = other + QStringLiteral("/moved");
    QVERIFY(QDir().mkpath(source + QStringLiteral("/sub")));
    for (const char* name : {"/a.txt", "/sub/b.txt"}) {
      QFile file(source + QLatin1String(name));
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write("abc");
    }
    const QByteArray rawFile = QFile::encodeName(source) + "/caf\xe9.txt";
    // Adds a file with a non-UTF-8 name and a FIFO to the tree being moved.
    QVERIFY(::close(::open(rawFile.constData(), O_WRONLY | O_CREAT, 0644)) == 0);
    QCOMPARE(mkfifo(QFile::encodeName(source + QStringLiteral("/pipe")).constData(), 0600), 0);
    test::FolderFixture fixture;

    // The last argument is true here, which makes this a move. The report must list the pipe as
    // skipped and nothing as failed.
    const TransferReport report = TransferInto({source}, fixture.path(), true);
    QVERIFY(report.changed);
    QCOMPARE(report.skipped, QStringList({source + QStringLiteral("/pipe")}));
    QCOMPARE(report.failed, QStringList());
    QCOMPARE(ReadFile(fixture.pathOf("moved/sub/b.txt")), QByteArray("abc"));
    QVERIFY(RawExists(QFile::encodeName(fixture.pathOf("moved")) + "/caf\xe9.txt"));
    // Copied files are removed from the source, along with the emptied sub folder, while the pipe
    // and the folder holding it stay.
    QVERIFY(!RawExists(rawFile));
    QVERIFY(!QFileInfo::exists(source + QStringLiteral("/a.txt")));
    QVERIFY(!QFileInfo::exists(source + QStringLiteral("/sub")));
    QVERIFY(QFileInfo(source + QStringLiteral("/pipe")).exists());
    QVERIFY(!QFileInfo::exists(fixture.pathOf("moved/pipe")));
    // The problem text lists each skipped path in quotes after a fixed sentence.
    QCOMPARE(TransferProblemText(report),
             QStringLiteral("Special files (pipes, sockets, devices) are never read, so these were not copied: \"%1\"")
                 .arg(source + QStringLiteral("/pipe")));
  }

  void clipboardCarriesTheNamesBytes() {
    test::FolderFixture fixture;
    const QString raw = fixture.makeRawFile("caf\xe9.txt", 3);
    fixture.makeFolder("into");
    PutFilesOnClipboard({fixture.pathOf(raw)}, false);
    // The clipboard's first URL turns back into the same path, so the raw bytes survive the
    // clipboard.
    QCOMPARE(LocalPathOf(QGuiApplication::clipboard()->mimeData()->urls().value(0)), fixture.pathOf(raw));
    QVERIFY(PasteFilesInto(fixture.pathOf("into")).complete());
    QVERIFY(RawExists(QFile::encodeName(fixture.pathOf("into")) + "/caf\xe9.txt"));
  }

  // The opener gets the path's bytes as one argument and the item's folder as
  // its working folder; when it cannot open the file, the reason comes back.
  void openerIsToldTheBytesAndItsFailureComesBack_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("reason");
    // clang-format off
    QTest::newRow("opened") << 0 << QString();
    QTest::newRow("no such file") << 2 << QStringLiteral("The file does not exist");
    QTest::newRow("no application") << 3 << QStringLiteral("No application is registered for files of this type");
    QTest::newRow("application failed") << 4 << QStringLiteral("No application for files of this type could be started");
    QTest::newRow("other") << 9 << QStringLiteral("The opener ended with exit status 9");
    // clang-format on
  }
  void openerIsToldTheBytesAndItsFailureComesBack() {
    QFETCH(int, status);
    QFETCH(QString, reason);
    test::FolderFixture fixture;
    // The name holds a non-UTF-8 byte, a space and single quotes, so the argument must reach the
    // opener unquoted and byte for byte.
    const QString raw = fixture.makeRawFile("caf\xe9 'x'.bin", 1);
    const test::StubOpener opener(status);
    QStringList failures;
    // The watches that exist before the call are recorded, so only the one this open adds is
    // counted.
    const QList<QSocketNotifier*> before = OpenerWatches();
    // The call returns an empty string at once, and failures arrive later through the callback.
    QCOMPARE(OpenWithDefaultApp(fixture.pathOf(raw), [&](const QString& text) { failures.append(text); }), QString());
    QList<QPointer<QSocketNotifier>> watches;
    for (QSocketNotifier* watch : OpenerWatches())
      if (!before.contains(watch)) watches.append(watch);
    // Each open adds exactly one watch.
    QCOMPARE(watches.size(), 1);
    // QTRY waits until the stub has recorded the call, because the opener ends on its own time.
    QTRY_COMPARE(opener.calls().size(), 1);
    QCOMPARE(opener.calls()[0].argument, QFile::encodeName(fixture.path()) + "/caf\xe9 'x'.bin");
    // The working folder is the canonical form of the fixture path, as bytes.
    QCOMPARE(opener.calls()[0].folder, QFile::encodeName(QFileInfo(fixture.path()).canonicalFilePath()));
    if (reason.isEmpty()) {
      // Nothing can be reported once the exit has been handled.
      QTRY_VERIFY(watches[0].isNull());
      // A successful open reports nothing.
      QCOMPARE(failures, QStringList());
    } else {
      // The failure text combines the shown name, with replacement characters, and the reason for
      // the status.
      QTRY_COMPARE(failures,
                   QStringList({QStringLiteral("Cannot open \"%1\". %2").arg(ShownName(fixture.pathOf(raw)), reason)}));
    }
  }

  void openerThatCannotStartSaysSoAtOnce() {
    // The opener program is global, so it is put back before the result is checked.
    const QString previous = OpenerProgram();
    SetOpenerProgram(QStringLiteral("/nonexistent/opener"));
    const QString problem = OpenWithDefaultApp(QStringLiteral("/etc/hostname"), {});
    SetOpenerProgram(previous);
    // A start that fails is returned at once, with the strerror text for ENOENT.
    QCOMPARE(problem, QStringLiteral("Cannot open \"/etc/hostname\". The opener \"/nonexistent/opener\" could not be "
                                     "started: %1")
                          .arg(QString::fromLocal8Bit(strerror(ENOENT))));
  }

  void itemMenuOffersVerbsByKind() {
    test::FolderFixture fixture;
    fixture.makeFile("f.txt");
    QStringList fileVerbs;
    for (const MenuEntry& entry : ItemMenu(fixture.idOf("f.txt"))) {
      // Menu entries without a verb are left out of the comparison.
      if (!entry.verb.isEmpty()) fileVerbs.append(entry.verb);
    }
    // A file's menu must hold at least these verbs, and more may appear.
    for (const char* verb : {"open", "cut", "copy", "delete", "rename", "properties"}) {
      QVERIFY2(fileVerbs.contains(QLatin1String(verb)), verb);
    }
    QStringList computerVerbs;
    for (const MenuEntry& entry : ItemMenu({IdElement{IdKind::Computer, true, {}}})) {
      if (!entry.verb.isEmpty()) computerVerbs.append(entry.verb);
    }
    // The computer offers exactly one verb, properties.
    QCOMPARE(computerVerbs, QStringList({"properties"}));
  }
};

}  // namespace vkz::test

VKZ_BROWSER_TEST_MAIN(vkz::test::ShellNamespaceTest)
#include "shell_namespace_test.moc"
