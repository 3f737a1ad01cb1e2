// The vkz tool as a user runs it: arguments, outputs, error texts, exit status.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void Spit(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

class Vkz : public ::testing::Test {
 protected:
  Vkz() {
    std::string pattern = (fs::temp_directory_path() / "vkz-cli-test-XXXXXX").string();
    root_ = mkdtemp(pattern.data());
  }
  ~Vkz() override { fs::remove_all(root_); }

  std::string At(const std::string& name) const { return root_ + "/" + name; }

  // Runs vkz in the scratch folder, stdin empty, stdout and stderr to files.
  Outcome Run(const std::vector<std::string>& arguments, const std::string& stdoutTo = "") {
    std::string command = "cd " + Quoted(root_) + " && " + Quoted(VKZ_BINARY);
    for (const std::string& argument : arguments) command += " " + Quoted(argument);
    command += " </dev/null >" + Quoted(stdoutTo.empty() ? At(".out") : stdoutTo) + " 2>" + Quoted(At(".err"));
    const int status = std::system(command.c_str());
    Outcome outcome{WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(At(".out")), Slurp(At(".err"))};
    fs::remove(At(".out"));
    fs::remove(At(".err"));
    return outcome;
  }

  std::string root_;
};

TEST_F(Vkz, HelpPrintsUsageAndSucceeds) {
  for (const auto& arguments : {std::vector<std::string>{"--help"}, {"x", "--help"}, {"-q", "--help", "c"}}) {
    const Outcome outcome = Run(arguments);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_NE(outcome.out.find("vkz c ARSIP FILE..."), std::string::npos);
    EXPECT_EQ(outcome.err, "");
  }
}

TEST_F(Vkz, UsageErrorsExitWithTwoAndTouchNothing) {
  Spit(At("a"), "abc");
  const std::vector<std::vector<std::string>> cases = {
      {}, {"z", "a"}, {"c"}, {"c", "arsip"}, {"x"}, {"l"}, {"t"}, {"-k", "l", "a"},
      {"c", "-C", "d", "arsip", "a"}, {"x", "-C"},
  };
  for (const auto& arguments : cases) {
    const Outcome outcome = Run(arguments);
    EXPECT_EQ(outcome.status, 2) << ::testing::PrintToString(arguments);
    EXPECT_NE(outcome.err.find("Penggunaan:"), std::string::npos);
    EXPECT_EQ(outcome.out, "");
  }
  EXPECT_FALSE(fs::exists(At("arsip.vkz")));
}

TEST_F(Vkz, PackListUnpackAndTest) {
  Spit(At("a.txt"), "abb");
  Spit(At("kosong"), "");
  Spit(At("nama dengan spasi"), "isi lain");
  const Outcome packed = Run({"c", "arsip", "a.txt", "kosong", "nama dengan spasi"});
  ASSERT_EQ(packed.status, 0) << packed.err;
  EXPECT_EQ(packed.err, "");  // no progress line when stderr is no terminal
  EXPECT_EQ(packed.out.rfind("Pemampatan Berhasil!!!\n\nStatistik pemampatan:\n\nWaktu:  ", 0), 0u) << packed.out;
  EXPECT_NE(packed.out.find("\nUkuran file input:  11 bytes\n"), std::string::npos) << packed.out;

  const Outcome listed = Run({"l", "arsip.vkz"});
  EXPECT_EQ(listed.status, 0);
  EXPECT_EQ(listed.out, "3\ta.txt\n0\tkosong\n8\tnama dengan spasi\n");

  fs::create_directory(At("keluar"));
  const Outcome unpacked = Run({"x", "-C", "keluar", "arsip.vkz"});
  ASSERT_EQ(unpacked.status, 0) << unpacked.err;
  EXPECT_EQ(unpacked.out.rfind("Penirmampatan Berhasil!!!\n\nStatistik penirmampatan:\n\nWaktu: 00 : ", 0), 0u)
      << unpacked.out;
  EXPECT_EQ(Slurp(At("keluar/a.txt")), "abb");
  EXPECT_EQ(Slurp(At("keluar/kosong")), "");
  EXPECT_EQ(Slurp(At("keluar/nama dengan spasi")), "isi lain");

  const Outcome tested = Run({"t", "arsip.vkz"});
  EXPECT_EQ(tested.status, 0);
  EXPECT_EQ(tested.out, "arsip.vkz: utuh\n");
}

TEST_F(Vkz, ExtractsIntoTheCurrentFolderByDefault) {
  fs::create_directory(At("sub"));
  Spit(At("sub/data"), "data data data");
  ASSERT_EQ(Run({"-q", "c", "sub/data.vkz", "sub/data"}).status, 0);
  const Outcome unpacked = Run({"x", "-q", "sub/data.vkz"});
  EXPECT_EQ(unpacked.status, 0);
  EXPECT_EQ(unpacked.out, "");
  EXPECT_EQ(Slurp(At("data")), "data data data");
}

TEST_F(Vkz, QuietOptionAndOptionOrder) {
  Spit(At("-x"), "berkas bernama -x");
  for (const auto& arguments : {std::vector<std::string>{"-q", "c", "--", "satu", "-x"},
                                {"c", "-q", "--", "dua", "-x"}}) {
    const Outcome outcome = Run(arguments);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, "");
  }
  EXPECT_EQ(Run({"l", "satu.vkz", "dua.vkz"}).out, "satu.vkz:\n17\t-x\n\ndua.vkz:\n17\t-x\n");
}

TEST_F(Vkz, ErrorsUseTheErrorBoxTextsAndExitWithOne) {
  Spit(At("a"), "abc");
  const Outcome missing = Run({"c", "arsip", "a", "hilang"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, "Cannot open file \"hilang\". No such file or directory.\n");
  EXPECT_FALSE(fs::exists(At("arsip.vkz")));

  ASSERT_EQ(Run({"-q", "c", "arsip", "a"}).status, 0);
  const Outcome fullDisk = Run({"l", "arsip.vkz"}, "/dev/full");
  EXPECT_EQ(fullDisk.status, 1);
  EXPECT_EQ(fullDisk.err, "Stream write error.\n");

  const Outcome folder = Run({"c", "arsip", "."});
  EXPECT_EQ(folder.status, 1);
  EXPECT_EQ(folder.err, "\".\" bukan file biasa (folder, FIFO, perangkat atau soket) dan tidak dapat diproses.\n");
}

TEST_F(Vkz, DamagedArchivesAreReportedAndFail) {
  Spit(At("a"), std::string(5000, 'a') + "bcdefg");
  ASSERT_EQ(Run({"c", "-q", "baik", "a"}).status, 0);
  const std::string whole = Slurp(At("baik.vkz"));
  Spit(At("rusak.vkz"), whole.substr(0, whole.size() - 100));
  const std::string damaged = "Arsip \"rusak.vkz\" rusak: data kode huffman terpotong atau tidak lengkap.\n";

  const Outcome tested = Run({"t", "rusak.vkz", "baik.vkz"});
  EXPECT_EQ(tested.status, 1);
  EXPECT_EQ(tested.out, "rusak.vkz: rusak\nbaik.vkz: utuh\n");
  EXPECT_EQ(tested.err, damaged);

  fs::create_directory(At("keluar"));
  const Outcome unpacked = Run({"x", "-C", "keluar", "rusak.vkz"});
  EXPECT_EQ(unpacked.status, 1);
  EXPECT_EQ(unpacked.err, damaged);
  EXPECT_TRUE(fs::is_empty(At("keluar")));

  Spit(At("kepala.vkz"), std::string("\xff\xff\xff\x7e", 4) + std::string(2000, '\0'));
  const Outcome listed = Run({"l", "kepala.vkz", "baik.vkz"});
  EXPECT_EQ(listed.status, 1);
  EXPECT_EQ(listed.err, "Arsip \"kepala.vkz\" rusak: header tidak sesuai dengan isi arsip.\n");
  EXPECT_EQ(listed.out, "kepala.vkz:\n\nbaik.vkz:\n5006\ta\n");
}

}  // namespace
