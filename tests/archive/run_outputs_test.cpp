// Outputs whose names already exist: a file the user may not write is refused
// as creating it in place would be, before anything of the run is written; a
// replaced file keeps its permission bits, but not set-user-ID or
// set-group-ID.
#include <sys/stat.h>
#include <unistd.h>

#include "archive/error_texts.h"
#include "run_fixture.h"

namespace vkz::test {
namespace {

mode_t ModeOf(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return 0;
  return st.st_mode & 07777;
}

class ExistingOutputs : public RunFixture {};

TEST_F(ExistingOutputs, WriteProtectedNamesAreRefusedForOrdinaryUsers) {
  Compress(Put({{"baru.txt", "baru"}, {"lindung.txt", "isi baru"}}), scratch / "arsip");
  WriteFile(Out("lindung.txt"), "dilindungi");
  WriteFile(scratch / "lindung.vkz", "arsip lama");
  chmod(Out("lindung.txt").c_str(), 0444);
  chmod((scratch / "lindung.vkz").c_str(), 0444);
  // The folders are anyone's to write: only the files themselves say no.
  for (const std::string& folder : {scratch.path(), scratch / "in", scratch / "out"}) chmod(folder.c_str(), 0777);

  const int failed = AsOrdinaryUser([&] {
    // Every stored name is checked before the first file is written.
    if (ErrorOf([&] { Extract({scratch / "arsip.vkz"}, scratch / "out"); }) !=
        CannotCreateText(Out("lindung.txt"), "Permission denied"))
      return 1;
    if (OutNames() != std::vector<std::string>{"lindung.txt"} || ReadFile(Out("lindung.txt")) != "dilindungi") return 2;
    // Refused before the archive is created and before the run shows anything.
    if (ErrorOf([&] { Compress({In("baru.txt")}, scratch / "lindung"); }) !=
        CannotCreateText(scratch / "lindung.vkz", "Permission denied"))
      return 3;
    if (!log.empty() || ReadFile(scratch / "lindung.vkz") != "arsip lama") return 4;
    // Where nothing is in the way, the same user unpacks the archive whole.
    fs::create_directory(scratch / "bebas");
    if (ErrorOf([&] { Extract({scratch / "arsip.vkz"}, scratch / "bebas"); }) != "(no error)" ||
        ReadFile(scratch / "bebas/lindung.txt") != "isi baru" || ReadFile(scratch / "bebas/baru.txt") != "baru")
      return 5;
    return 0;
  });
  if (failed == kCannotDropPrivileges) GTEST_SKIP() << "cannot run a process as uid and gid 65534 here";
  EXPECT_EQ(failed, 0) << "the check that failed in the child";
}

TEST_F(ExistingOutputs, ReplacedFilesKeepTheirPermissionBitsLessSetId) {
  const struct {
    const char* name;
    mode_t before;
    mode_t after;
  } cases[] = {{"program", 04755, 0755}, {"grup", 02750, 0750}, {"biasa", 0640, 0640}, {"lengket", 01604, 01604}};
  std::vector<StoredFile> stored;
  for (const auto& c : cases) {
    stored.push_back({c.name, std::string("baru ") + c.name});
    WriteFile(Out(c.name), "lama");
    chmod(Out(c.name).c_str(), c.before);
  }
  Compress(Put(stored), scratch / "izin");
  Extract({scratch / "izin.vkz"}, scratch / "out");
  for (const auto& c : cases) {
    EXPECT_EQ(ReadFile(Out(c.name)), std::string("baru ") + c.name);
    EXPECT_EQ(ModeOf(Out(c.name)), c.after) << c.name;
  }

  chmod((scratch / "izin.vkz").c_str(), 06640);
  Compress({In("biasa")}, scratch / "izin");
  EXPECT_EQ(ModeOf(scratch / "izin.vkz"), 0640u);
  EXPECT_EQ(ReadFile(scratch / "izin.vkz"), ExpectedArchive({{"biasa", "baru biasa"}}));
}

// The superuser may write any file, so creating it in place would succeed.
TEST_F(ExistingOutputs, TheSuperuserReplacesWriteProtectedFiles) {
  if (geteuid() != 0) GTEST_SKIP() << "needs the superuser";
  Compress(Put({{"lindung.txt", "isi baru"}}), scratch / "arsip");
  WriteFile(Out("lindung.txt"), "dilindungi");
  chmod(Out("lindung.txt").c_str(), 0444);
  Extract({scratch / "arsip.vkz"}, scratch / "out");
  EXPECT_EQ(ReadFile(Out("lindung.txt")), "isi baru");
  EXPECT_EQ(ModeOf(Out("lindung.txt")), 0444u);
}

}  // namespace
}  // namespace vkz::test
