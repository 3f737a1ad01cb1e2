// Files on this system: the toolkit's error texts with the system's reasons,
// outputs that appear only when complete, and nothing opened that could block.
#include "platform/files/posix_file_system.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "archive/run_messages.h"
#include "core/errors.h"
#include "run_test_support.h"

namespace vkz::testing {
namespace {

// Writes a string's bytes as they are, with no terminator.
void WriteText(OutputFile& out, const std::string& text) {
  out.Write(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

class PosixFiles : public ::testing::Test {
 protected:
  ScratchFolder scratch;
  PosixFileSystem files;
};

TEST_F(PosixFiles, OutputAppearsUnderItsNameOnlyOnCommit) {
  const std::string path = scratch / "hasil.bin";
  auto out = files.Create(path);
  WriteText(*out, "isi");
  // Before Commit the bytes are not under the final name.
  EXPECT_FALSE(Exists(path));
  EXPECT_EQ(out->Size(), 3);
  out->Commit();
  out.reset();
  EXPECT_EQ(ReadFile(path), "isi");
  // Only the final name remains, so the file that held the bytes before Commit is gone.
  EXPECT_EQ(scratch.Names(), std::vector<std::string>{"hasil.bin"});
}

TEST_F(PosixFiles, UncommittedOutputLeavesTheOldFileAndNoTemporaryFile) {
  const std::string path = scratch / "lama.bin";
  WriteFile(path, "lama");
  {
    auto out = files.Create(path);
    WriteText(*out, "baru tapi belum selesai");
  }
  EXPECT_EQ(ReadFile(path), "lama");
  EXPECT_EQ(scratch.Names(), std::vector<std::string>{"lama.bin"});
}

TEST_F(PosixFiles, CommitReplacesALinkNotWhatItPointsTo) {
  WriteFile(scratch / "sasaran", "jangan diubah");
  fs::create_symlink(scratch / "sasaran", scratch / "tautan");
  auto out = files.Create(scratch / "tautan");
  WriteText(*out, "baru");
  out->Commit();
  EXPECT_EQ(ReadFile(scratch / "sasaran"), "jangan diubah");
  // The link itself is replaced by a regular file, and its target keeps its text.
  EXPECT_FALSE(fs::is_symlink(scratch / "tautan"));
  EXPECT_EQ(ReadFile(scratch / "tautan"), "baru");
}

TEST_F(PosixFiles, OnlyRegularFilesAreReplaced) {
  const std::string fifo = scratch / "pipa";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  fs::create_directory(scratch / "folder");
  // A FIFO, a folder and a character device must all be refused by Create.
  for (const std::string& path : {fifo, scratch / "folder", std::string("/dev/null")})
    EXPECT_EQ(ErrorOf([&] { files.Create(path); }), NotRegularFileText(path)) << path;
  EXPECT_EQ(files.Stat(fifo).kind, FileKind::Other);
  EXPECT_EQ(files.Stat("/dev/null").kind, FileKind::Other);
}

TEST_F(PosixFiles, FailuresCarryTheSystemsReason) {
  const std::string missingFolder = scratch / "tidak-ada/berkas";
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
  // The same file reached through "/./" must be recognised as the same.
  EXPECT_TRUE(SameFile(regular, files.Stat(scratch.path() + "/./lima")));
  // Two missing paths must not count as the same file.
  EXPECT_FALSE(SameFile(files.Stat(scratch / "x"), files.Stat(scratch / "y")));
}

TEST_F(PosixFiles, OpeningAFifoNeitherBlocksNorSucceeds) {
  const std::string fifo = scratch / "pipa";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(ErrorOf([&] { files.OpenRead(fifo); }), NotRegularFileText(fifo));
}

// A file system that is full: the size limit makes writes fail as a full disk does.
TEST_F(PosixFiles, FullDiskIsAStreamWriteErrorAndLeavesNothing) {
  const std::string path = scratch / "penuh.bin";
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // With SIGXFSZ ignored, a write past RLIMIT_FSIZE returns an error instead of killing the
  // process.
  signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string error;
  {
    auto out = files.Create(path);
    error = ErrorOf([&] { WriteText(*out, std::string(10000, 'x')); });
  }
  // The old limit and signal handling are restored before the checks, so a failed expectation
  // cannot leave them changed.
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, SIG_DFL);
  EXPECT_EQ(error, kStreamWriteError);
  // The failed output leaves neither its final name nor any other file.
  EXPECT_TRUE(scratch.Names().empty());
}

// Run as an ordinary user: the superuser may read any file.
TEST_F(PosixFiles, UnreadableInputCarriesTheReason) {
  const std::string path = scratch / "rahasia";
  WriteFile(path, "rahasia");
  chmod(path.c_str(), 0);
  // The folder must be searchable by the child's user, so only the file's own mode denies access.
  chmod(scratch.path().c_str(), 0755);
  const std::string expected = "Cannot open file \"" + path + "\". Permission denied";
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // When run as root, the child becomes uid and gid 65534 so the file's mode applies, and exits
    // with 2 if that fails.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
    // The exit status carries the result back to the parent: 0 when the error text matches.
    _exit(ErrorOf([&] { files.OpenRead(path); }) == expected ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace vkz::testing
