// vkz in a shell user's hands: silence on success, lists of files, standard
// input as a file to pack, --rm and -k, and the refusals of what cannot work.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/tuning.h"
#include "support/file_bytes.h"
#include "support/scratch_folder.h"

namespace vkz::test {
namespace {

namespace fs = std::filesystem;

std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

// A pseudo-terminal's far end, to stand for a terminal on standard input.
class PseudoTerminal {
 public:
  PseudoTerminal() : master_(posix_openpt(O_RDWR | O_NOCTTY)) {
    if (master_ >= 0 && grantpt(master_) == 0 && unlockpt(master_) == 0) name_ = ptsname(master_);
  }
  ~PseudoTerminal() {
    if (master_ >= 0) close(master_);
  }
  const std::string& name() const { return name_; }

 private:
  int master_;
  std::string name_;
};

// A working folder with f, g, a folder d (d/x, d/sub/y), an empty folder out
// and an archive b.vkz of g.
class ShellHabits : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory(root_);
    WriteFile(At("f"), "isi f\n");
    WriteFile(At("g"), "gigi\n");
    fs::create_directories(At("d/sub"));
    WriteFile(At("d/x"), "x\n");
    WriteFile(At("d/sub/y"), "y\n");
    fs::create_directory(At("out"));
    ASSERT_EQ(Shell("VKZ -q c b.vkz g").status, 0);
  }

  std::string At(const std::string& name) const { return root_ + "/" + name; }

  // A shell command line in the working folder, VKZ standing for the binary;
  // standard input empty unless the line redirects it.
  Outcome Shell(std::string line) {
    const std::string binary = Quoted(VKZ_BINARY);
    for (size_t at = line.find("VKZ"); at != std::string::npos; at = line.find("VKZ", at + binary.size()))
      line.replace(at, 3, binary);
    const std::string out = scratch_ / ".out", err = scratch_ / ".err";
    const std::string command =
        "cd " + Quoted(root_) + " && { " + line + " ; } </dev/null >" + Quoted(out) + " 2>" + Quoted(err);
    const int status = std::system(command.c_str());
    Outcome outcome{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(out), ReadFile(err)};
    fs::remove(out);
    fs::remove(err);
    return outcome;
  }

  // Every name below the working folder, sorted.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(root_))
      names.push_back(fs::relative(entry.path(), root_).string());
    std::sort(names.begin(), names.end());
    return names;
  }

  ScratchFolder scratch_;
  std::string root_ = scratch_ / "kerja";
};

struct Line {
  std::string command;  // a shell line; VKZ is the binary
  int status;
  std::string out;
  std::string err;           // the first line of standard error
  std::string created = "";  // names the line adds, blank-separated, sorted
};

std::string Difference(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  std::string joined;
  for (const std::string& name : a)
    if (!std::binary_search(b.begin(), b.end(), name)) joined += (joined.empty() ? "" : " ") + name;
  return joined;
}

const std::string kCompressed = "Pemampatan Berhasil!!!";
const std::string kExtracted = "Penirmampatan Berhasil!!!";
const std::string kUnstorableName =
    "nama di dalam arsip tidak boleh \".\" atau \"..\", memuat \"/\" atau \"\\\", atau lebih dari 255 byte.";

TEST_F(ShellHabits, OptionsAndRefusals) {
  WriteFile(At("daftar"), "f\ng\n");
  WriteFile(At("kosong"), "\n\n");
  WriteFile(At("bernul"), std::string("f\0g\n", 4));
  // clang-format off
  const Line cases[] = {
      // Success says nothing on stdout; the message goes to stderr with -v
      // (stderr here is no terminal), never with -q.
      {"VKZ c a.vkz f", 0, "", "", "a.vkz"},
      {"VKZ c -v a.vkz f", 0, "", kCompressed, "a.vkz"},
      {"VKZ c -vq a.vkz f", 0, "", "", "a.vkz"},
      {"VKZ x -C out b.vkz", 0, "", "", "out/g"},
      {"VKZ x -v -C out b.vkz", 0, "", kExtracted, "out/g"},
      {"VKZ x -O -v b.vkz", 0, "gigi\n", kExtracted},
      // t and l print their data on stdout as before.
      {"VKZ t b.vkz", 0, "b.vkz: ukuran dan jumlah byte sesuai\n", ""},
      {"VKZ l -q b.vkz", 0, "5\tg\n", ""},
      // Keeping is the default; -k says so, and undoes an earlier --rm.
      {"VKZ c -k a.vkz f", 0, "", "", "a.vkz"},
      {"VKZ c --rm --keep a.vkz f", 0, "", "", "a.vkz"},
      {"VKZ c --files-from=daftar a.vkz", 0, "", "", "a.vkz"},
      {"VKZ c s.vkz - < g", 0, "", "", "s.vkz"},
      // What cannot work is refused before anything is read or written.
      {"VKZ l -k b.vkz", 2, "", "vkz: Pilihan -k hanya berlaku untuk perintah c."},
      {"VKZ x --rm b.vkz", 2, "", "vkz: Pilihan --rm hanya berlaku untuk perintah c."},
      {"VKZ t --files-from=daftar b.vkz", 2, "", "vkz: Pilihan --files-from hanya berlaku untuk perintah c."},
      {"VKZ c a.vkz --files-from", 2, "", "vkz: Pilihan \"--files-from\" memerlukan nama file daftar."},
      {"VKZ c a.vkz --files-from= f", 2, "", "vkz: Pilihan \"--files-from\" memerlukan nilai yang tidak kosong."},
      {"VKZ c a.vkz", 2, "", "vkz: Perintah c memerlukan nama arsip dan file."},
      {"VKZ c -0 a.vkz f", 2, "", "vkz: Pilihan -0 pada perintah c hanya berlaku bersama --files-from."},
      {"VKZ c --name=n a.vkz f", 2, "", "vkz: Pilihan --name hanya berlaku bila masukan standar (\"-\") dimampatkan."},
      {"VKZ c --name='a\\b' a.vkz - < g", 2, "", "vkz: Nama \"a\\b\" untuk --name tidak dapat disimpan: " + kUnstorableName},
      {"VKZ c --name=.. a.vkz - < g", 2, "", "vkz: Nama \"..\" untuk --name tidak dapat disimpan: " + kUnstorableName},
      {"VKZ c --name=" + std::string(256, 'n') + " a.vkz - < g", 2, "",
       "vkz: Nama \"" + std::string(256, 'n') + "\" untuk --name tidak dapat disimpan: " + kUnstorableName},
      {"VKZ c a.vkz - f - < g", 2, "", "vkz: Masukan standar (\"-\") hanya dapat dibaca sekali."},
      {"VKZ c --files-from=- a.vkz - < daftar", 2, "", "vkz: Masukan standar (\"-\") hanya dapat dibaca sekali."},
      {"VKZ c - - < g > /dev/null", 2, "", "vkz: Berikan --name=NAMA: arsip di keluaran standar tidak memberi nama untuk masukan standar."},
      {"VKZ c --rm --no-sync a.vkz f", 2, "", "vkz: Pilihan --rm tidak dapat dipakai bersama --no-sync."},
      {"VKZ c --rm - f > /dev/null", 2, "", "vkz: Pilihan --rm tidak dapat dipakai bila arsip ditulis ke keluaran standar."},
      // ... or, when only the list or the stream shows it, before the archive.
      {"VKZ c --files-from=kosong a.vkz", 1, "", "vkz: Daftar file \"kosong\" kosong; arsip tidak dibuat."},
      {"VKZ c --files-from=bernul a.vkz", 1, "", "vkz: Daftar file \"bernul\" memuat byte NUL; gunakan -0 (--null) untuk daftar yang dipisah NUL."},
      {"VKZ c --files-from=hilang a.vkz", 1, "", "vkz: Cannot open file \"hilang\". No such file or directory."},
      {"printf 'd\\n' | VKZ c --files-from=- a.vkz", 1, "", "vkz: \"d\" adalah folder; gunakan -r untuk memampatkan file di dalamnya."},
      {"VKZ c a.vkz - < d", 1, "", "vkz: -: Stream read error: Is a directory."},
  };
  // clang-format on
  const std::vector<std::string> before = Names();
  for (const Line& line : cases) {
    SCOPED_TRACE(line.command);
    const Outcome outcome = Shell(line.command);
    EXPECT_EQ(outcome.status, line.status) << outcome.err;
    EXPECT_EQ(outcome.out, line.out);
    EXPECT_EQ(FirstLine(outcome.err), line.err);
    const std::vector<std::string> after = Names();
    EXPECT_EQ(Difference(after, before), line.created);
    EXPECT_EQ(Difference(before, after), "");  // nothing removed
    for (const std::string& name : after)
      if (!std::binary_search(before.begin(), before.end(), name)) fs::remove_all(At(name));
  }
}

TEST_F(ShellHabits, ATerminalOnStandardInputIsNotPacked) {
  PseudoTerminal terminal;
  ASSERT_FALSE(terminal.name().empty());
  const Outcome outcome = Shell("VKZ c a.vkz - < " + Quoted(terminal.name()));
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.err,
            "vkz: Masukan standar tidak dimampatkan dari terminal: alihkan masukan standar dari file atau pipa.\n");
  EXPECT_FALSE(Exists(At("a.vkz")));
}

// Lists name files and folders as operands do, one a line or NUL-separated,
// from a file or from standard input; a name may hold blanks and, with -0,
// line feeds.
TEST_F(ShellHabits, FilesFromAListAreLikeOperands) {
  WriteFile(At("dua kata"), "dk");
  WriteFile(At("baris\nbaru"), "bb");
  WriteFile(At("daftar"), "dua kata\n\nd\n");
  const Outcome lines = Shell("VKZ c -r --files-from=daftar a.vkz f");
  ASSERT_EQ(lines.status, 0) << lines.err;
  EXPECT_EQ(Shell("VKZ l a.vkz").out, "6\tf\n2\tdua kata\n2\ty\n2\tx\n");

  const Outcome nul = Shell("printf 'baris\\nbaru\\0g\\0' | VKZ c -0 --files-from=- n.vkz");
  ASSERT_EQ(nul.status, 0) << nul.err;
  EXPECT_EQ(Shell("VKZ l -0 n.vkz").out, std::string("2\tbaris\nbaru\0"
                                                     "5\tg\0",
                                                     17));
}

// What a pipe brings is packed as one file, named after the archive or by
// --name, and comes back byte for byte.
TEST_F(ShellHabits, StandardInputIsPackedAsAFile) {
  const Outcome packed = Shell("tar cf - d | VKZ c pita.vkz -");
  ASSERT_EQ(packed.status, 0) << packed.err;
  EXPECT_EQ(packed.out, "");
  const Outcome listed = Shell("VKZ x -O pita.vkz | tar tf - | LC_ALL=C sort");
  EXPECT_EQ(listed.out, "d/\nd/sub/\nd/sub/y\nd/x\n") << listed.err;
  const std::string size = Shell("tar cf - d | wc -c").out;
  EXPECT_EQ(Shell("VKZ l pita.vkz").out, size.substr(0, size.find('\n')) + "\tpita\n");

  // Beside files, under its own name; an empty stream is an empty file.
  ASSERT_EQ(Shell("VKZ c --name=kosong campur f - g < /dev/null").status, 0);
  EXPECT_EQ(Shell("VKZ l campur.vkz").out, "6\tf\n0\tkosong\n5\tg\n");
  ASSERT_EQ(Shell("cat f | VKZ c --name=salinan - - | VKZ x -C out -").status, 0);
  EXPECT_EQ(ReadFile(At("out/salinan")), "isi f\n");
}

// --rm removes the files (not the folders) once the archive is in place, and
// keeps a file that changed after the run's last look at it.
TEST_F(ShellHabits, RemoveKeepsWhatChanged) {
  const Outcome removed = Shell("VKZ c -r --rm a.vkz d f");
  ASSERT_EQ(removed.status, 0) << removed.err;
  EXPECT_EQ(removed.err, "");
  EXPECT_FALSE(Exists(At("f")));
  EXPECT_TRUE(fs::is_directory(At("d/sub")));
  EXPECT_TRUE(fs::is_empty(At("d/sub")));
  ASSERT_EQ(Shell("VKZ x -C out a.vkz").status, 0);
  EXPECT_EQ(ReadFile(At("out/f")), "isi f\n");

  WriteFile(At("h"), "hari\n");
  const Outcome kept = Shell("TOUCH_ON_LINK=g LD_PRELOAD=" + Quoted(VKZ_TOUCH_SHIM) +
                             " ASAN_OPTIONS=verify_asan_link_order=0 VKZ c --rm c.vkz g h");
  EXPECT_EQ(kept.status, 1);
  EXPECT_EQ(kept.err, "vkz: \"g\" tidak dihapus: file berubah sejak dimampatkan.\n");
  EXPECT_EQ(ReadFile(At("g")), "gigi\n!");
  EXPECT_FALSE(Exists(At("h")));
  EXPECT_EQ(Shell("VKZ l c.vkz").out, "5\tg\n5\th\n");
}

// --help states the thread limits the code has.
TEST_F(ShellHabits, HelpStatesTheThreadLimits) {
  const std::string help = Shell("VKZ --help").out;
  EXPECT_NE(help.find("1 sampai 1024, paling banyak " + std::to_string(tuning::kMostWorkers) + " yang dipakai"),
            std::string::npos);
  EXPECT_NE(help.find("sebanyak prosesor, paling banyak " + std::to_string(tuning::kDefaultMostWorkers)),
            std::string::npos);
}

}  // namespace
}  // namespace vkz::test
