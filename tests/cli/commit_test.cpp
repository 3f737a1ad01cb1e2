// Extraction puts an archive's files in place all together or not at all,
// and what vkz writes reaches the disk before it says so. The faults land at
// exact renames of the real binary through the fault shim (LD_PRELOAD).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/file_bytes.h"
#include "support/scratch_folder.h"

namespace vkz::test {
namespace {

namespace fs = std::filesystem;

// Every entry below `folder` (hidden ones included) with its bytes and mode.
std::map<std::string, std::string> Snapshot(const std::string& folder) {
  std::map<std::string, std::string> entries;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const std::string name = fs::relative(entry.path(), folder).string();
    struct stat st {};
    lstat(entry.path().c_str(), &st);
    entries[name] = std::to_string(st.st_mode) + ":" + (entry.is_regular_file() ? ReadFile(entry.path()) : "");
  }
  return entries;
}

class Commit : public ::testing::Test {
 protected:
  // vkz with the shim preloaded and `environment` ("NAME=value ..."); the exit
  // status, or 128 + the signal that ended it.
  int Vkz(const std::string& environment, const std::string& arguments) {
    const std::string line =
        "cd '" + scratch_.path() + "' && LD_PRELOAD='" VKZ_FAULT_SHIM "' ASAN_OPTIONS=verify_asan_link_order=0 " +
        environment + " '" VKZ_BINARY "' " + arguments + " </dev/null >/dev/null 2>'" + (scratch_ / "err") + "'";
    const int status = std::system(line.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::string Err() { return ReadFile(scratch_ / "err"); }

  // An archive of `count` files "f0", "f1", ... of a few bytes each.
  void MakeArchive(const std::string& name, int count) {
    fs::create_directory(scratch_ / "src");
    std::string list;
    for (int i = 0; i < count; ++i) {
      WriteFile(scratch_ / ("src/f" + std::to_string(i)), "baru " + std::to_string(i * 7919) + "\n");
      list += " src/f" + std::to_string(i);
    }
    ASSERT_EQ(Vkz("", "-q --no-sync c " + name + list), 0) << Err();
    fs::remove_all(scratch_ / "src");
  }

  ScratchFolder scratch_;
};

// A failure or an interrupt in the middle of the commit leaves the target
// folder exactly as it was, with and without replacing.
TEST_F(Commit, AFailedOrInterruptedCommitPutsEverythingBack) {
  constexpr int kFiles = 3000;
  MakeArchive("a.vkz", kFiles);
  struct Fault {
    const char* plan;
    int status;
  };
  const Fault faults[] = {
      {"1500:signal=15", 128 + SIGTERM},  // recorded, then rolled back between renames
      {"2999:signal=2", 128 + SIGINT},
      {"3000:signal=1", 128 + SIGHUP},
      {"1:errno=28", 1},     // disk full
      {"1700:errno=1", 1},   // a sticky folder's EPERM
      {"2000:errno=17", 1},  // a name created meanwhile (with -f it is replaced)
      {"2500:unlink", 1},    // a staged file removed from outside
  };
  for (bool replace : {false, true}) {
    for (const Fault& fault : faults) {
      if (replace && std::string(fault.plan).find("errno=17") != std::string::npos) continue;
      SCOPED_TRACE(std::string(fault.plan) + (replace ? " with -f" : ""));
      const std::string target = scratch_ / "out";
      fs::remove_all(target);
      fs::create_directory(target);
      WriteFile(target + "/milik-pengguna", "jangan hilang");
      if (replace) {
        // Old files of the archive's names, among them one the second half replaces.
        for (int i : {0, 1, 2600}) WriteFile(target + "/f" + std::to_string(i), "lama");
        chmod((target + "/f1").c_str(), 0640);
      }
      const auto before = Snapshot(target);
      // Without syncing: each sync would wait for whatever else the machine
      // has written lately (seconds right after a build), and what is synced
      // is checked below on its own.
      EXPECT_EQ(Vkz(std::string("VKZ_FAULT_RENAME=") + fault.plan,
                    std::string("x -q --no-sync ") + (replace ? "-f " : "") + "-C out a.vkz"),
                fault.status)
          << Err();
      EXPECT_EQ(Snapshot(target), before);
    }
  }
}

TEST_F(Commit, ASuccessfulCommitChangesExactlyTheArchivesFiles) {
  MakeArchive("a.vkz", 5);
  const std::string target = scratch_ / "out";
  fs::create_directory(target);
  WriteFile(target + "/f1", "lama");
  chmod((target + "/f1").c_str(), 04750);
  WriteFile(target + "/lain", "lain");
  ASSERT_EQ(Vkz("", "x -q -f -C out a.vkz"), 0) << Err();
  const auto after = Snapshot(target);
  ASSERT_EQ(after.size(), 6u);
  EXPECT_EQ(ReadFile(target + "/f1"), "baru 7919\n");
  EXPECT_EQ(ReadFile(target + "/lain"), "lain");
  struct stat st {};
  ASSERT_EQ(stat((target + "/f1").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0750u);  // the old bits, less set-user-ID
}

// fdatasync of the archive and fsync of its folder; syncfs of the extracted
// files and fsync of the target folder; none of them with --no-sync.
TEST_F(Commit, OutputsAreSyncedUnlessToldNot) {
  WriteFile(scratch_ / "f", "isi");
  const std::string log = scratch_ / "syncs";
  const struct {
    const char* arguments;
    const char* syncs;
  } runs[] = {
      {"-q c a.vkz f", "fdatasync\nfsync\n"},
      {"-q x -C out a.vkz", "syncfs\nfsync\n"},
      {"-q --no-sync c b.vkz f", ""},
      {"-q --no-sync x -f -C out a.vkz", ""},
  };
  fs::create_directory(scratch_ / "out");
  for (const auto& run : runs) {
    SCOPED_TRACE(run.arguments);
    fs::remove(log);
    ASSERT_EQ(Vkz("VKZ_FAULT_LOG='" + log + "'", run.arguments), 0) << Err();
    EXPECT_EQ(Exists(log) ? ReadFile(log) : "", run.syncs);
  }
}

// A sync that fails fails the run, naming the archive and the cause; what
// is replaced only once the data is synced stays as it was.
TEST_F(Commit, AFailedSyncFailsTheRunNamingTheCause) {
  WriteFile(scratch_ / "f", "isi");
  MakeArchive("a.vkz", 3);
  fs::create_directory(scratch_ / "out");
  const struct {
    const char* sync;
    const char* arguments;
    const char* error;
    bool archiveMade;
  } runs[] = {
      {"fdatasync", "-q c b.vkz f", "vkz: b.vkz: Stream write error: Input/output error.\n", false},
      // The name is linked before its folder is synced: the data is on disk.
      {"fsync", "-q c b.vkz f", "vkz: b.vkz: Stream write error: Input/output error.\n", true},
      {"syncfs", "-q x -C out a.vkz", "vkz: a.vkz: out: Stream write error: Input/output error.\n", false},
      {"fsync", "-q x -C out a.vkz", "vkz: a.vkz: out: Stream write error: Input/output error.\n", false},
  };
  for (const auto& run : runs) {
    SCOPED_TRACE(std::string(run.sync) + " in " + run.arguments);
    fs::remove(scratch_ / "b.vkz");
    EXPECT_EQ(Vkz(std::string("VKZ_FAULT_SYNC=") + run.sync + ":errno=5", run.arguments), 1);
    EXPECT_EQ(Err(), run.error);
    EXPECT_EQ(Exists(scratch_ / "b.vkz"), run.archiveMade);
    EXPECT_TRUE(fs::is_empty(scratch_ / "out"));
  }
}

// A late write error shows at a close. The archive's file is anonymous until
// it is linked, so a duplicate of its descriptor is closed before: that
// close failing fails the run with the old archive kept; the last close,
// after the link, finds the archive in place and must not call the run
// failed. Both closes are of the anonymous file, whose path says "(deleted)".
TEST_F(Commit, ALateWriteErrorIsSeenBeforeTheArchiveTakesItsName) {
  WriteFile(scratch_ / "f", "isi baru");
  const std::string before = "arsip lama";
  const struct {
    const char* closing;  // which close of the anonymous file fails
    int status;
    const char* error;
  } runs[] = {
      {"1", 1, "vkz: b.vkz: Stream write error: Input/output error.\n"},
      {"2", 0, ""},
  };
  for (const auto& run : runs) {
    SCOPED_TRACE(run.closing);
    WriteFile(scratch_ / "b.vkz", before);
    EXPECT_EQ(Vkz(std::string("VKZ_FAULT_CLOSE='") + run.closing + ":(deleted):errno=5'", "-q --no-sync c -f b.vkz f"),
              run.status);
    EXPECT_EQ(Err(), run.error);
    if (run.status == 0) {
      fs::create_directory(scratch_ / "out");
      ASSERT_EQ(Vkz("", "-q x -C out b.vkz"), 0) << Err();
      EXPECT_EQ(ReadFile(scratch_ / "out/f"), "isi baru");
      fs::remove_all(scratch_ / "out");
    } else {
      EXPECT_EQ(ReadFile(scratch_ / "b.vkz"), before);
    }
  }
}

// x -n: a run that fails or is interrupted takes away the folder it made,
// and only that one.
TEST_F(Commit, ANewFolderGoesWithItsFailedRun) {
  MakeArchive("a.vkz", 5);
  fs::copy_file(scratch_ / "a.vkz", scratch_ / "b.vkz");
  fs::create_directory(scratch_ / "b");
  const auto folder = [&] {  // without the error output that Vkz writes there
    auto entries = Snapshot(scratch_.path());
    entries.erase("err");
    return entries;
  };
  const auto before = folder();
  for (const char* plan : {"3:signal=15", "1:errno=28"}) {
    SCOPED_TRACE(plan);
    EXPECT_NE(Vkz(std::string("VKZ_FAULT_RENAME=") + plan, "x -q -n a.vkz"), 0) << Err();
    EXPECT_EQ(folder(), before);
    EXPECT_NE(Vkz(std::string("VKZ_FAULT_RENAME=") + plan, "x -q -nf b.vkz"), 0) << Err();
    EXPECT_EQ(folder(), before);
  }
  ASSERT_EQ(Vkz("", "x -q -n a.vkz"), 0) << Err();
  EXPECT_EQ(ReadFile(scratch_ / "a/f4"), "baru " + std::to_string(4 * 7919) + "\n");
}

}  // namespace
}  // namespace vkz::test
