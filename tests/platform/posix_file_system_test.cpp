// Files on this system: the toolkit's error texts with the system's reasons,
// outputs that appear only when complete, and nothing opened that could block.
#include "platform/files/posix_file_system.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "archive/error_texts.h"
#include "core/errors.h"
#include "platform/files/interrupt_cleanup.h"
#include "support/error_of.h"
#include "support/file_bytes.h"
#include "support/scratch_folder.h"

namespace vkz::test {
namespace {

namespace fs = std::filesystem;

// Writes the string's bytes to the output as they are, with no terminator.
void WriteText(OutputFile& out, const std::string& text) {
  out.Write(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// Each test gets its own scratch folder and a file system built with default settings.
class PosixFiles : public ::testing::Test {
 protected:
  ScratchFolder scratch;
  PosixFileSystem files;
};

// Where the file system has anonymous files, an output has no name at all
// until it is committed; elsewhere it has one hidden temporary name.
bool AnonymousFilesWork(const std::string& folder) {
  // O_TMPFILE asks for an unnamed file in the folder; the open fails where the kernel or file
  // system lacks such files, and closing the descriptor drops the file again.
  const int fd = open(folder.c_str(), O_TMPFILE | O_WRONLY, 0600);
  if (fd < 0) return false;
  close(fd);
  return true;
}

std::vector<std::string> HiddenNames(const ScratchFolder& scratch) {
  // Names starting with a dot are taken as the outputs' temporaries.
  std::vector<std::string> hidden;
  for (const std::string& name : scratch.Names())
    if (name[0] == '.') hidden.push_back(name);
  return hidden;
}

TEST_F(PosixFiles, OutputAppearsUnderItsNameOnlyOnCommit) {
  for (bool anonymous : {true, false}) {
    SCOPED_TRACE(anonymous ? "anonymous" : "named");
    PosixFileSystem files(anonymous);
    const std::string path = scratch / (anonymous ? "anonim.bin" : "bernama.bin");
    auto out = files.Create(path);
    WriteText(*out, "isi");
    EXPECT_FALSE(Exists(path));
    // While the output is being written there is no hidden name when anonymous files work, and one
    // temporary name otherwise.
    EXPECT_EQ(HiddenNames(scratch).size(), anonymous && AnonymousFilesWork(scratch.path()) ? 0u : 1u);
    // Size counts the bytes written so far, before anything is committed.
    EXPECT_EQ(out->Size(), 3);
    out->Commit();
    // Commit puts the file in place, and releasing the output afterwards must not remove it.
    out.reset();
    EXPECT_EQ(ReadFile(path), "isi");
    EXPECT_TRUE(HiddenNames(scratch).empty());
  }
  // Both outputs of the loop remain under their final names, and nothing else is left.
  EXPECT_EQ(scratch.Names(), (std::vector<std::string>{"anonim.bin", "bernama.bin"}));
}

TEST_F(PosixFiles, UncommittedOutputLeavesTheOldFileAndNoTemporaryFile) {
  const std::string path = scratch / "lama.bin";
  WriteFile(path, "lama");
  for (bool anonymous : {true, false}) {
    {
      auto out = PosixFileSystem(anonymous).Create(path);
      WriteText(*out, "baru tapi belum selesai");
    }
    // Dropping the output without Commit, in either mode, keeps the old content and removes the
    // temporary.
    EXPECT_EQ(ReadFile(path), "lama");
    EXPECT_EQ(scratch.Names(), std::vector<std::string>{"lama.bin"});
  }
}

TEST_F(PosixFiles, GroupFilesAppearTogetherWhenTheGroupIsCommitted) {
  for (bool anonymous : {true, false}) {
    SCOPED_TRACE(anonymous ? "anonymous" : "named");
    // Clears what the previous pass left, then gives a an older content that the group must
    // replace.
    fs::remove_all(scratch / "a");
    fs::remove_all(scratch / "b");
    WriteFile(scratch / "a", "lama");
    PosixFileSystem files(anonymous);
    auto group = files.CreateGroup(scratch.path());
    const std::pair<const char*, const char*> written[] = {{"a", "lebih baru"}, {"b", "bb"}};
    for (const auto& [name, text] : written) {
      auto out = group->Create(name);
      WriteText(*out, text);
      // Committing a member only finishes it; the member waits in the group's hidden folder until
      // the group itself commits.
      out->Commit();
    }
    // A name is one file of the group.
    EXPECT_EQ(ErrorOf([&] { group->Create("a"); }), "Cannot create file \"" + (scratch / "a") + "\". File exists");
    // Finished but waiting, in one hidden folder.
    EXPECT_EQ(ReadFile(scratch / "a"), "lama");
    EXPECT_FALSE(Exists(scratch / "b"));
    EXPECT_EQ(HiddenNames(scratch).size(), 1u);
    group->Commit();
    EXPECT_EQ(ReadFile(scratch / "a"), "lebih baru");
    EXPECT_EQ(ReadFile(scratch / "b"), "bb");
    EXPECT_EQ(scratch.Names(), (std::vector<std::string>{"a", "b"}));

    // A new group is dropped uncommitted with one finished member and one still open; neither a
    // new a nor c appears, and the group's hidden folder goes too.
    group = files.CreateGroup(scratch.path());
    auto finished = group->Create("a");
    WriteText(*finished, "tidak pernah");
    finished->Commit();
    auto unfinished = group->Create("c");
    WriteText(*unfinished, "tidak pernah");
    group.reset();
    unfinished.reset();
    EXPECT_EQ(ReadFile(scratch / "a"), "lebih baru");
    EXPECT_EQ(scratch.Names(), (std::vector<std::string>{"a", "b"}));
  }
}

// A file system that never replaces refuses a taken name when asked, and again
// when the output is put in place: a file that appeared meanwhile stays as it is.
TEST_F(PosixFiles, RefusingOutputsNeverReplaceAName) {
  for (bool anonymous : {true, false}) {
    SCOPED_TRACE(anonymous ? "anonymous" : "named");
    ScratchFolder folder;
    PosixFileSystem files(anonymous, ExistingOutputs::Refuse);
    WriteFile(folder / "ada", "lama");
    // A dangling link counts as a taken name even though nothing exists where it points.
    fs::create_symlink(folder / "tidak-ada", folder / "tautan");
    for (const char* name : {"ada", "tautan"}) {
      const std::string path = folder / name;
      // Both the regular file and the link are refused by the check, by Create, and by a group's
      // check.
      EXPECT_THROW(files.CheckReplaceable(path), OutputExistsError);
      EXPECT_EQ(ErrorOf([&] { files.Create(path); }), "File \"" + path + "\" sudah ada");
      EXPECT_THROW(files.CreateGroup(folder.path())->CheckReplaceable(name), OutputExistsError);
    }

    auto out = files.Create(folder / "baru");
    WriteText(*out, "dari arsip");
    // Another file takes the name after the output was created; Commit still refuses and leaves
    // that file untouched.
    WriteFile(folder / "baru", "milik orang lain");
    EXPECT_THROW(out->Commit(), OutputExistsError);
    out.reset();

    auto group = files.CreateGroup(folder.path());
    for (const char* name : {"satu", "dua"}) {
      auto member = group->Create(name);
      WriteText(*member, "dari arsip");
      member->Commit();
    }
    WriteFile(folder / "dua", "milik orang lain");
    // The group fails as a whole: after this, satu is not in place either, and only the other
    // owner's dua remains.
    EXPECT_THROW(group->Commit(), OutputExistsError);
    group.reset();

    EXPECT_EQ(ReadFile(folder / "baru"), "milik orang lain");
    EXPECT_EQ(ReadFile(folder / "dua"), "milik orang lain");
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"ada", "baru", "dua", "tautan"}));

    group = files.CreateGroup(folder.path());
    auto member = group->Create("tiga");
    WriteText(*member, "dari arsip");
    member->Commit();
    // A fresh group with an untaken name still commits after the refused commits.
    group->Commit();
    EXPECT_EQ(ReadFile(folder / "tiga"), "dari arsip");
  }
}

TEST_F(PosixFiles, CommitReplacesALinkNotWhatItPointsTo) {
  WriteFile(scratch / "sasaran", "jangan diubah");
  fs::create_symlink(scratch / "sasaran", scratch / "tautan");
  auto out = files.Create(scratch / "tautan");
  WriteText(*out, "baru");
  // The link itself is replaced by a regular file, and the file it pointed to keeps its content.
  out->Commit();
  EXPECT_EQ(ReadFile(scratch / "sasaran"), "jangan diubah");
  EXPECT_FALSE(fs::is_symlink(scratch / "tautan"));
  EXPECT_EQ(ReadFile(scratch / "tautan"), "baru");
}

TEST_F(PosixFiles, OnlyRegularFilesAreReplaced) {
  const std::string fifo = scratch / "pipa";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  fs::create_directory(scratch / "folder");
  // A fifo, a folder and a device all get the same not-a-regular-file text from Create.
  for (const std::string& path : {fifo, scratch / "folder", std::string("/dev/null")})
    EXPECT_EQ(ErrorOf([&] { files.Create(path); }), NotRegularFileText(path)) << path;
  // Stat reports fifos and devices as Other, not as regular files or folders.
  EXPECT_EQ(files.Stat(fifo).kind, FileKind::Other);
  EXPECT_EQ(files.Stat("/dev/null").kind, FileKind::Other);
}

TEST_F(PosixFiles, FailuresCarryTheSystemsReason) {
  const std::string missingFolder = scratch / "tidak-ada/berkas";
  // The system's reason follows the toolkit's text after a period.
  EXPECT_EQ(ErrorOf([&] { files.Create(missingFolder); }),
            "Cannot create file \"" + missingFolder + "\". No such file or directory");
  EXPECT_EQ(ErrorOf([&] { files.OpenRead(missingFolder); }),
            "Cannot open file \"" + missingFolder + "\". No such file or directory");
}

TEST_F(PosixFiles, StatTellsKindsAndSizesWithoutOpening) {
  WriteFile(scratch / "lima", "12345");
  const FileInfo regular = files.Stat(scratch / "lima");
  EXPECT_EQ(regular.kind, FileKind::Regular);
  EXPECT_EQ(regular.size, 5);
  EXPECT_EQ(files.Stat(scratch.path()).kind, FileKind::Folder);
  EXPECT_EQ(files.Stat(scratch / "tidak-ada").kind, FileKind::Missing);
  // Two spellings of one path name the same file, and SameFile matches them.
  EXPECT_TRUE(SameFile(regular, files.Stat(scratch.path() + "/./lima")));
  // Two missing files are not the same file, though both Stat as Missing.
  EXPECT_FALSE(SameFile(files.Stat(scratch / "x"), files.Stat(scratch / "y")));
}

TEST_F(PosixFiles, OpeningAFifoNeitherBlocksNorSucceeds) {
  const std::string fifo = scratch / "pipa";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // A plain open of a fifo for reading waits for a writer; here the error must come at once, or
  // the test would hang.
  EXPECT_EQ(ErrorOf([&] { files.OpenRead(fifo); }), NotRegularFileText(fifo));
}

// The runs compare an input's look before reading it with the look after: the
// look after must be the file as it is then, not as it was opened.
TEST_F(PosixFiles, AnInputLooksAgainOnceRead) {
  const std::string path = scratch / "tumbuh";
  WriteFile(path, "abc");
  const auto in = files.OpenRead(path);
  const FileInfo opened = in->Info();
  // Grows the file by 4 bytes through another handle, between the open and the read.
  std::ofstream(path, std::ios::app) << "defg";
  uint8_t buffer[16];
  // The read returns all 7 bytes: the 3 original ones plus the 4 appended.
  EXPECT_EQ(in->Read(buffer, sizeof buffer), 7u);
  const FileInfo read = in->Info();
  EXPECT_EQ(opened.size, 3);
  EXPECT_EQ(read.size, 7);
  EXPECT_EQ(in->Size(), 7);
  // Still the same file, but Unchanged reports a change, as the size went from 3 to 7.
  EXPECT_TRUE(SameFile(opened, read));
  EXPECT_FALSE(Unchanged(opened, read));
}

// A file system that is full: the size limit makes writes fail as a full disk does.
TEST_F(PosixFiles, FullDiskIsAStreamWriteErrorAndLeavesNothing) {
  const std::string path = scratch / "penuh.bin";
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Ignoring SIGXFSZ makes writes past the size limit fail with EFBIG instead of ending the
  // process.
  signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // A 4096-byte cap makes the 10000-byte write fail partway.
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string error, where, why;
  {
    auto out = files.Create(path);
    try {
      WriteText(*out, std::string(10000, 'x'));
    } catch (const VkzError& failure) {
      error = failure.what();
      where = failure.path();
      why = failure.reason();
    }
  }
  // Restores the size limit and the signal before anything else runs in this process.
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, SIG_DFL);
  // The window's text, and for the command line the file and the cause.
  EXPECT_EQ(error, kStreamWriteError);
  EXPECT_EQ(where, path);
  EXPECT_EQ(why, strerror(EFBIG));
  // Destroying the uncommitted output at the end of the block removed its partial data, so the
  // folder is empty.
  EXPECT_TRUE(scratch.Names().empty());
}

// Run as an ordinary user: the superuser may read any file.
TEST_F(PosixFiles, UnreadableInputCarriesTheReason) {
  const std::string path = scratch / "rahasia";
  WriteFile(path, "rahasia");
  // Mode 0 denies reading, and the folder is opened up so that only the file's own mode stands in
  // the way.
  chmod(path.c_str(), 0);
  chmod(scratch.path().c_str(), 0755);
  const std::string expected = "Cannot open file \"" + path + "\". Permission denied";
  // The check runs in a child so that dropping privileges cannot affect the test process.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // As the superuser, the child switches to a non-zero group and user id, group first, since
    // after setuid it may no longer change its group; exit status 2 means the switch failed.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
    // Exit status 0 only when the open fails with exactly the permission text.
    _exit(ErrorOf([&] { files.OpenRead(path); }) == expected ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// In a child: an archive being written and a group with a finished file and
// one being written, as a compression and an extraction hold them, then the
// signal. Returns the child's wait status.
int InterruptedChild(const std::string& folder, bool anonymous, std::function<void()> install, int signal) {
  // Only the child runs this block; it installs the handler first, before any output is created.
  const pid_t child = fork();
  if (child == 0) {
    install();
    PosixFileSystem files(anonymous);
    auto archive = files.Create(folder + "/arsip.vkz");
    WriteText(*archive, std::string(100000, 'a'));
    auto group = files.CreateGroup(folder + "/keluar");
    auto finished = group->Create("selesai");
    WriteText(*finished, "selesai");
    finished->Commit();
    auto unfinished = group->Create("setengah");
    WriteText(*unfinished, std::string(100000, 'b'));
    raise(signal);
    // Reached only if the signal did not end the process.
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // Returns the raw wait status, which the caller decodes with the W macros.
  return status;
}

TEST_F(PosixFiles, InterruptsLeaveNoTemporaryBehind) {
  // The group is created in this existing folder and must leave it empty.
  fs::create_directory(scratch / "keluar");
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    for (bool anonymous : {true, false}) {
      SCOPED_TRACE(std::string(strsignal(signal)) + (anonymous ? ", anonymous" : ", named"));
      const int exited = InterruptedChild(
          scratch.path(), anonymous, [] { RemoveTemporariesOnInterrupt(AfterInterrupt::ExitWith128PlusSignal); },
          signal);
      // This setting exits with 128 plus the signal number, for example 130 for SIGINT.
      EXPECT_TRUE(WIFEXITED(exited) && WEXITSTATUS(exited) == 128 + signal) << exited;
      const int killed = InterruptedChild(
          scratch.path(), anonymous, [] { RemoveTemporariesOnInterrupt(AfterInterrupt::DefaultAction); }, signal);
      // This setting ends the child by the signal itself after the cleanup.
      EXPECT_TRUE(WIFSIGNALED(killed) && WTERMSIG(killed) == signal) << killed;
      // After both runs only the folder made beforehand remains, with no archive temporary and no
      // hidden group folder inside it.
      EXPECT_EQ(scratch.Names(), std::vector<std::string>{"keluar"});
      EXPECT_TRUE(fs::is_empty(scratch / "keluar"));
    }
  }
}

TEST_F(PosixFiles, IgnoredSignalsStayIgnored) {
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    for (AfterInterrupt after : {AfterInterrupt::ExitWith128PlusSignal, AfterInterrupt::DefaultAction}) {
      SCOPED_TRACE(strsignal(signal));
      const pid_t child = fork();
      // The signal is ignored before the handler is installed, and installing must not undo that:
      // raise then returns and the child exits 0.
      if (child == 0) {
        ::signal(signal, SIG_IGN);
        RemoveTemporariesOnInterrupt(after);
        raise(signal);
        _exit(0);
      }
      int status = 0;
      waitpid(child, &status, 0);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
  }
}

// Nothing can clean up after SIGKILL: an anonymous output vanishes with the
// process, and a group's files, finished or not, stay in its hidden folder;
// nothing appears under a final name.
TEST_F(PosixFiles, KillLeavesAGroupsFilesOnlyInItsHiddenFolder) {
  // Named temporaries would survive the kill, so this test needs anonymous outputs.
  if (!AnonymousFilesWork(scratch.path())) GTEST_SKIP() << "no anonymous files on " << scratch.path();
  fs::create_directory(scratch / "keluar");
  const int status = InterruptedChild(
      scratch.path(), true, [] {}, SIGKILL);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
  // The archive output was anonymous, so it left nothing in the scratch folder.
  EXPECT_EQ(scratch.Names(), std::vector<std::string>{"keluar"});
  std::vector<std::string> left;
  for (const auto& entry : fs::recursive_directory_iterator(scratch / "keluar"))
    left.push_back(fs::relative(entry.path(), scratch / "keluar").string());
  std::sort(left.begin(), left.end());
  // The group's hidden folder and both of its members, finished and unfinished; sorting puts the
  // folder first because its name is a prefix of the other two.
  ASSERT_EQ(left.size(), 3u);
  EXPECT_EQ(left[0][0], '.');
  EXPECT_EQ(left[1], left[0] + "/selesai");
  EXPECT_EQ(left[2], left[0] + "/setengah");
}

}  // namespace
}  // namespace vkz::test
