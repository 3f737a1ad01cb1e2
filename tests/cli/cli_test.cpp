// The vkz tool as a user runs it: arguments, outputs, error texts, exit status.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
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

// A vkz process started in the background, and what it is writing.
class Running {
 public:
  Running(const std::string& folder, const std::vector<std::string>& arguments) {
    pid_ = fork();
    if (pid_ != 0) return;
    const int null = open("/dev/null", O_RDWR);
    for (int fd = 0; fd < 3; ++fd) dup2(null, fd);
    if (chdir(folder.c_str()) != 0) _exit(126);
    std::vector<char*> argv = {const_cast<char*>(VKZ_BINARY)};
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv(VKZ_BINARY, argv.data());
    _exit(127);
  }

  // The furthest position of the files it holds open for writing inside
  // `folder`, or -1: the sign that its output is being written.
  int64_t WritePosition(const std::string& folder) const {
    int64_t furthest = -1;
    const std::string process = "/proc/" + std::to_string(pid_);
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(process + "/fd", ignored)) {
      const std::string target = fs::read_symlink(entry.path(), ignored).string();
      if (target.rfind(folder + "/", 0) != 0) continue;
      std::ifstream info(process + "/fdinfo/" + entry.path().filename().string());
      std::string key;
      int64_t position = -1;
      unsigned flags = 0;
      while (info >> key) {
        if (key == "pos:") info >> position;
        if (key == "flags:") info >> std::oct >> flags >> std::dec;
      }
      if ((flags & O_ACCMODE) == O_WRONLY) furthest = std::max(furthest, position);
    }
    return furthest;
  }

  // Waits until `ready` holds, then stops the process where it stands: the
  // signal then arrives while the output is being written, however fast the
  // machine. False if the process ended first.
  bool StopWhen(const std::function<bool()>& ready) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!ready()) {
      if (std::chrono::steady_clock::now() > deadline || waitpid(pid_, &status_, WNOHANG) != 0) return false;
      usleep(200);
    }
    kill(pid_, SIGSTOP);
    return waitpid(pid_, &status_, WUNTRACED) == pid_ && WIFSTOPPED(status_) && ready();
  }

  int Signal(int signal) {
    kill(pid_, signal);
    kill(pid_, SIGCONT);
    while (waitpid(pid_, &status_, 0) == pid_ && WIFSTOPPED(status_)) {
    }
    return status_;
  }

  ~Running() {
    if (waitpid(pid_, &status_, WNOHANG) == 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status_, 0);
    }
  }

 private:
  pid_t pid_;
  int status_ = 0;
};

bool AnonymousFilesWork(const std::string& folder) {
  const int fd = open(folder.c_str(), O_TMPFILE | O_WRONLY, 0600);
  if (fd >= 0) close(fd);
  return fd >= 0;
}

std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    names.push_back(fs::relative(entry.path(), folder).string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(Vkz, InterruptsLeaveNothingBehindAndExitWith128PlusTheSignal) {
  // Zeros cost no disk space to read and keep vkz busy for a while.
  Spit(At("kecil"), "sebuah file kecil");
  Spit(At("nol"), "");
  fs::resize_file(At("nol"), 200 << 20);
  ASSERT_EQ(Run({"-q", "c", "dua.vkz", "kecil", "nol"}).status, 0);
  fs::create_directory(At("keluar"));
  const std::vector<std::string> before = Entries(root_);
  const int64_t header = 4 + 260 * 2 + 1024;
  const bool anonymous = AnonymousFilesWork(root_);

  std::vector<int> signals = {SIGINT, SIGTERM, SIGHUP};
  if (anonymous) signals.push_back(SIGKILL);
  for (int signal : signals) {
    SCOPED_TRACE(strsignal(signal));
    {
      Running compression(root_, {"-q", "c", "baru.vkz", "kecil", "nol"});
      ASSERT_TRUE(compression.StopWhen([&] { return compression.WritePosition(root_) > header; }));
      const int status = compression.Signal(signal);
      if (signal == SIGKILL)
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
      else
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + signal) << status;
      EXPECT_EQ(Entries(root_), before);
    }
    {
      // Stopped once "kecil" is finished, waiting to be put in place, and
      // "nol" is being written.
      Running extraction(root_, {"-q", "x", "-C", "keluar", "dua.vkz"});
      ASSERT_TRUE(extraction.StopWhen([&] {
        for (const std::string& name : Entries(At("keluar")))
          if (name.size() > 6 && name.compare(name.size() - 6, 6, "/kecil") == 0)
            return extraction.WritePosition(At("keluar")) > 0;
        return false;
      }));
      const int status = extraction.Signal(signal);
      if (signal == SIGKILL) {
        // Only the finished file, under a hidden temporary name.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
        const std::vector<std::string> left = Entries(At("keluar"));
        ASSERT_EQ(left.size(), 2u);
        EXPECT_EQ(left[0][0], '.');
        EXPECT_EQ(left[1], left[0] + "/kecil");
        fs::remove_all(At("keluar/" + left[0]));
      } else {
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + signal) << status;
      }
      EXPECT_EQ(Entries(root_), before);
    }
  }
}

}  // namespace
