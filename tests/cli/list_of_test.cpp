// The list vkz makes of the files it packs, and the bytes it measures the run
// by: only regular files have a size there, as the run reads only them.
#include <gtest/gtest.h>

#include "cli/commands.h"
#include "platform/files/posix_file_system.h"
#include "support/file_bytes.h"
#include "support/scratch_folder.h"

namespace vkz::test {
namespace {

TEST(ListOf, SizesOfRegularFilesOnly) {
  ScratchFolder scratch;
  WriteFile(scratch / "kecil", "12345");
  WriteFile(scratch / "sedang", std::string(1500, 'x'));
  const PosixFileSystem files;
  const std::vector<std::string> paths = {scratch / "kecil", scratch.path(), scratch / "sedang", scratch / "tidak-ada"};
  int64_t bytes = -1;
  const VectorProcessingList list = cli::ListOf(paths, files, bytes);
  EXPECT_EQ(bytes, 1505);
  ASSERT_EQ(list.Count(), 4);
  const char* sizeTexts[] = {"1 KB", "0 KB", "2 KB", "0 KB"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(list.Entry(i).path, paths[i]);
    EXPECT_EQ(list.Entry(i).sizeText, sizeTexts[i]) << paths[i];
  }
  EXPECT_EQ(list.Entry(0).name, "kecil");
  EXPECT_EQ(list.TotalSizeText(), "3 KB");
}

}  // namespace
}  // namespace vkz::test
