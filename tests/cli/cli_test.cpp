// The vkz tool as a user runs it: arguments, outputs, error texts, exit
// status, the files it leaves, pipes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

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

// Every name below `folder`, relative to it, sorted.
std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    names.push_back(fs::relative(entry.path(), folder).string());
  std::sort(names.begin(), names.end());
  return names;
}

// The bytes of every file below `folder`, by relative name.
std::map<std::string, std::string> Contents(const std::string& folder) {
  std::map<std::string, std::string> contents;
  for (const std::string& name : Entries(folder))
    if (fs::is_regular_file(folder + "/" + name)) contents[name] = ReadFile(folder + "/" + name);
  return contents;
}

// A terminal for standard output: the far end of a new pseudo-terminal.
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

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

class Vkz : public ::testing::Test {
 protected:
  Vkz() : root_(scratch_ / "kerja") { fs::create_directory(root_); }

  std::string At(const std::string& name) const { return root_ + "/" + name; }

  // Runs vkz in the working folder, standard input empty, standard output and
  // error to files outside the folder.
  Outcome Run(const std::vector<std::string>& arguments, const std::string& stdoutTo = "") {
    std::string line = Quoted(VKZ_BINARY);
    for (const std::string& argument : arguments) line.append(" ").append(Quoted(argument));
    if (!stdoutTo.empty()) line.append(" >").append(Quoted(stdoutTo));
    return Execute(line);
  }

  // A whole shell command line, VKZ standing for the binary.
  Outcome Shell(std::string line) {
    const std::string binary = Quoted(VKZ_BINARY);
    for (size_t at = line.find("VKZ"); at != std::string::npos; at = line.find("VKZ", at + binary.size()))
      line.replace(at, 3, binary);
    return Execute(line);
  }

  ScratchFolder scratch_;
  std::string root_;

 private:
  Outcome Execute(const std::string& line) {
    const std::string out = scratch_ / ".out", err = scratch_ / ".err";
    const std::string command =
        "cd " + Quoted(root_) + " && { " + line + " ; } </dev/null >" + Quoted(out) + " 2>" + Quoted(err);
    const int status = std::system(command.c_str());
    Outcome outcome{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(out), ReadFile(err)};
    fs::remove(out);
    fs::remove(err);
    return outcome;
  }
};

// A folder to try command lines in: f and g beside the archives a.vkz
// (a file f of other bytes than ./f) and b.vkz (g), a folder d with a
// subfolder, and an empty folder out.
class VkzCommandLines : public Vkz {
 protected:
  void SetUp() override {
    fs::create_directories(At("src"));
    WriteFile(At("src/f"), "isi arsip\n");
    WriteFile(At("g"), "gigi\n");
    ASSERT_EQ(Run({"-q", "c", "a.vkz", "src/f"}).status, 0);
    ASSERT_EQ(Run({"-q", "c", "b.vkz", "g"}).status, 0);
    fs::remove_all(At("src"));
    WriteFile(At("f"), "isi lama\n");
    fs::create_directories(At("d/sub"));
    WriteFile(At("d/x"), "x\n");
    WriteFile(At("d/sub/y"), "y\n");
    fs::create_directory(At("out"));
  }
};

struct CommandLine {
  std::vector<std::string> arguments;
  int status;
  std::string out;           // exactly, or up to a final '*'
  std::string err;           // the first line of standard error
  std::string created = "";  // what the run adds to the folder, sorted names separated by blanks
  std::string changed = "";  // the folder's files whose bytes it changed
  bool stdoutIsTerminal = false;
};

std::string Joined(const std::vector<std::string>& names) {
  std::string joined;
  for (const std::string& name : names) joined += (joined.empty() ? "" : " ") + name;
  return joined;
}

const std::string kUnknownY = "vkz: Pilihan \"-y\" tidak dikenal.";
const std::string kTryHelp = "Coba 'vkz --help'.";
const std::string kMissing = "vkz: Cannot open file \"hilang.vkz\". No such file or directory.";
const std::string kTested = ": ukuran dan jumlah byte sesuai\n";
const char kNullListing[] =
    "a.vkz:\0"
    "10\tf\0b.vkz:\0"
    "5\tg\0";

// clang-format off
const CommandLine kCommandLines[] = {
      // Help, version and usage errors, all before anything is read or written.
      {{"--help"}, 0, "Penggunaan:\n*", ""},
      {{"x", "a.vkz", "-h", "--bogus"}, 0, "Penggunaan:\n*", ""},
      {{"-V"}, 0, "vkz " VKZ_VERSION "\n", ""},
      {{"l", "--version"}, 0, "vkz " VKZ_VERSION "\n", ""},
      {{}, 2, "", "vkz: Perintah belum diberikan."},
      {{"z", "a.vkz"}, 2, "", "vkz: Perintah \"z\" tidak dikenal."},
      {{"l", "a.vkz", "-y"}, 2, "", kUnknownY},
      {{"-qy", "l", "a.vkz"}, 2, "", kUnknownY},
      {{"--quiet=ya", "l", "a.vkz"}, 2, "", "vkz: Pilihan \"--quiet\" tidak menerima nilai."},
      {{"--ver"}, 2, "", "vkz: Pilihan \"--ver\" tidak jelas (--verbose atau --version)."},
      {{"x", "a.vkz", "-C"}, 2, "", "vkz: Pilihan \"-C\" memerlukan nama direktori."},
      {{"t", "--threads=0", "a.vkz"}, 2, "", "vkz: Jumlah thread \"0\" tidak sah: berikan bilangan bulat 1 sampai 1024."},
      {{"t", "-T", "2x", "a.vkz"}, 2, "", "vkz: Jumlah thread \"2x\" tidak sah: berikan bilangan bulat 1 sampai 1024."},
      {{"c", "baru.vkz"}, 2, "", "vkz: Perintah c memerlukan nama arsip dan file."},
      {{"c", "baru.vkz", "-", "f", "-"}, 2, "", "vkz: Masukan standar (\"-\") hanya dapat dibaca sekali."},
      {{"t"}, 2, "", "vkz: Nama arsip belum diberikan."},
      {{"t", "-", "a.vkz", "-"}, 2, "", "vkz: Masukan standar (\"-\") hanya dapat dibaca sekali."},
      {{"l", "-r", "a.vkz"}, 2, "", "vkz: Pilihan -r hanya berlaku untuk perintah c."},
      {{"c", "-C", "out", "baru", "f"}, 2, "", "vkz: Pilihan -C hanya berlaku untuk perintah x."},
      {{"t", "--force", "a.vkz"}, 2, "", "vkz: Pilihan -f hanya berlaku untuk perintah c dan x."},
      {{"x", "-O", "-C", "out", "a.vkz"}, 2, "", "vkz: Pilihan -C tidak dapat dipakai bersama -O."},
      // Options anywhere: the target folder after the archive counts.
      {{"x", "a.vkz", "-C", "out"}, 0, "", "", "out/f"},
      {{"x", "a.vkz", "--directory=out", "-q"}, 0, "", "", "out/f"},
      {{"-q", "c", "--", "baru", "-x"}, 1, "", "vkz: Cannot open file \"-x\". No such file or directory."},
      // No clobbering without -f, for the archive and for every stored name.
      {{"c", "a.vkz", "g"}, 1, "", "vkz: File \"a.vkz\" sudah ada; gunakan -f (--force) untuk menimpanya."},
      {{"c", "a", "g"}, 1, "", "vkz: File \"a.vkz\" sudah ada; gunakan -f (--force) untuk menimpanya."},
      {{"c", "-qf", "a", "g"}, 0, "", "", "", "a.vkz"},
      {{"x", "a.vkz"}, 1, "", "vkz: a.vkz: File \"./f\" sudah ada; gunakan -f (--force) untuk menimpanya."},
      {{"x", "-f", "a.vkz"}, 0, "", "", "", "f"},
      // Many archives: each failure named, the others done, exit 1 at the end.
      {{"x", "-C", "out", "a.vkz", "hilang.vkz", "b.vkz"}, 1, "", kMissing, "out/f out/g"},
      {{"x", "a.vkz", "hilang.vkz", "b.vkz"}, 1, "", "vkz: a.vkz: File \"./f\" sudah ada; gunakan -f (--force) untuk menimpanya."},
      {{"x", "-C", "out", "a.vkz", "b.vkz"}, 0, "", "", "out/f out/g"},
      {{"x", "-C", "tidak-ada", "a.vkz"}, 1, "", "vkz: Direktori tujuan \"tidak-ada\" tidak ada."},
      {{"x", "-C", "g", "a.vkz"}, 1, "", "vkz: Tujuan \"g\" bukan direktori."},
      {{"t", "hilang.vkz", "a.vkz"}, 1, "a.vkz" + kTested, kMissing},
      {{"t", "-q", "a.vkz", "b.vkz"}, 0, "", ""},
      {{"l", "hilang.vkz", "b.vkz"}, 1, "hilang.vkz:\n\nb.vkz:\n5\tg\n", kMissing},
      {{"l", "-v", "a.vkz"}, 0, "10\tf\n1 file, total 10 byte, ukuran arsip 1292 byte, nisbah 12920.00 %\n", ""},
      {{"l", "--null", "a.vkz", "b.vkz"}, 0, std::string(kNullListing, sizeof kNullListing - 1), ""},
      // Folders: refused without -r, packed with it.
      {{"c", "baru", "d"}, 1, "", "vkz: \"d\" adalah folder; gunakan -r untuk memampatkan file di dalamnya."},
      {{"c", "-r", "baru", "d", "g"}, 0, "", "", "baru.vkz"},
      {{"c", "-r", "baru", "out"}, 1, "", "vkz: Tidak ada file biasa di dalam folder yang diberikan; arsip tidak dibuat."},
      // Standard streams: no archive to or from a terminal.
      {{"c", "-", "f"}, 1, "", "vkz: Arsip tidak ditulis ke terminal: alihkan keluaran standar ke file atau pipa.", "", "", true},
      {{"x", "-O", "a.vkz"}, 0, "", "", "", "", true},
};
// clang-format on

void PrintTo(const CommandLine& line, std::ostream* out) { *out << ::testing::PrintToString(line.arguments); }

// A row's name: its place in the table, then its arguments' letters and digits.
std::string RowName(const ::testing::TestParamInfo<CommandLine>& row) {
  std::string name = std::to_string(row.index);
  for (const std::string& argument : row.param.arguments) {
    name += '_';
    for (char c : argument) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  }
  return name;
}

// Each row runs in a folder of its own, as SetUp leaves it.
class VkzCommandLineRows : public VkzCommandLines, public ::testing::WithParamInterface<CommandLine> {};

TEST_P(VkzCommandLineRows, ExitStatusOutputsAndFilesLeft) {
  const CommandLine& line = GetParam();
  const std::map<std::string, std::string> before = Contents(root_);
  const std::vector<std::string> namesBefore = Entries(root_);
  PseudoTerminal terminal;
  if (line.stdoutIsTerminal) {
    ASSERT_FALSE(terminal.name().empty());
  }
  const Outcome outcome = Run(line.arguments, line.stdoutIsTerminal ? terminal.name() : "");
  EXPECT_EQ(outcome.status, line.status) << outcome.err;
  if (!line.out.empty() && line.out.back() == '*') {
    EXPECT_EQ(outcome.out.substr(0, line.out.size() - 1), line.out.substr(0, line.out.size() - 1));
  } else {
    EXPECT_EQ(outcome.out, line.out);  // what went to a terminal is not here
  }
  EXPECT_EQ(FirstLine(outcome.err), line.err);
  if (line.status == 2) {
    EXPECT_EQ(outcome.err, line.err + "\n" + kTryHelp + "\n");
  }

  std::vector<std::string> created, changed;
  for (const std::string& name : Entries(root_))
    if (!std::binary_search(namesBefore.begin(), namesBefore.end(), name)) created.push_back(name);
  for (const auto& [name, bytes] : before)
    if (ReadFile(At(name)) != bytes) changed.push_back(name);
  EXPECT_EQ(Joined(created), line.created);
  EXPECT_EQ(Joined(changed), line.changed);
}

INSTANTIATE_TEST_SUITE_P(Table, VkzCommandLineRows, ::testing::ValuesIn(kCommandLines), RowName);

TEST_F(Vkz, PackListUnpackAndTest) {
  WriteFile(At("a.txt"), "abb");
  WriteFile(At("kosong"), "");
  WriteFile(At("nama dengan spasi"), "isi lain");
  const Outcome packed = Run({"c", "-v", "arsip", "a.txt", "kosong", "nama dengan spasi"});
  ASSERT_EQ(packed.status, 0) << packed.err;
  EXPECT_EQ(packed.out, "");
  // No progress line when stderr is no terminal: the message alone.
  EXPECT_EQ(packed.err.rfind("Pemampatan Berhasil!!!\n\nStatistik pemampatan:\n\nWaktu:  ", 0), 0u) << packed.err;
  EXPECT_NE(packed.err.find("\nUkuran file input:  11 bytes\n"), std::string::npos) << packed.err;

  EXPECT_EQ(Run({"l", "arsip.vkz"}).out, "3\ta.txt\n0\tkosong\n8\tnama dengan spasi\n");

  fs::create_directory(At("keluar"));
  ASSERT_EQ(Run({"x", "-C", "keluar", "arsip.vkz"}).status, 0);
  EXPECT_EQ(ReadFile(At("keluar/a.txt")), "abb");
  EXPECT_EQ(ReadFile(At("keluar/kosong")), "");
  EXPECT_EQ(ReadFile(At("keluar/nama dengan spasi")), "isi lain");

  const Outcome tested = Run({"t", "arsip.vkz"});
  EXPECT_EQ(tested.status, 0);
  EXPECT_EQ(tested.out, "arsip.vkz" + kTested);
}

// The bytes through pipes are the bytes through files.
TEST_F(Vkz, PipesCarryTheSameBytes) {
  WriteFile(At("f"), "abracadabra\n" + std::string(70000, 'z'));
  WriteFile(At("g"), "gigi\n");
  WriteFile(At("kosong"), "");
  ASSERT_EQ(Run({"-q", "c", "berkas.vkz", "f", "kosong", "g"}).status, 0);
  const std::string archive = ReadFile(At("berkas.vkz"));

  EXPECT_EQ(Run({"c", "-", "f", "kosong", "g"}, At("pipa.vkz")).status, 0);
  EXPECT_EQ(ReadFile(At("pipa.vkz")), archive);
  EXPECT_EQ(Shell("VKZ c - f kosong g | cat > lewat-pipa.vkz").status, 0);
  EXPECT_EQ(ReadFile(At("lewat-pipa.vkz")), archive);

  // The example of the manual: f back through two pipes.
  EXPECT_EQ(Shell("VKZ c - f | VKZ x -O - > kembali").status, 0);
  EXPECT_EQ(ReadFile(At("kembali")), ReadFile(At("f")));
  // Named files in archive order, whatever the order asked; all when none is named.
  EXPECT_EQ(Run({"x", "-O", "berkas.vkz", "g", "f"}).out, ReadFile(At("f")) + "gigi\n");
  EXPECT_EQ(Run({"x", "-O", "berkas.vkz"}).out, ReadFile(At("f")) + "gigi\n");
  EXPECT_EQ(Shell("VKZ x --stdout - g < berkas.vkz").out, "gigi\n");

  // From a pipe and from a redirected file, for l, t and x alike.
  for (const std::string& feed : {std::string("cat berkas.vkz | VKZ "), std::string("< berkas.vkz VKZ ")}) {
    SCOPED_TRACE(feed);
    const Outcome listed = Shell(feed + "l -");
    EXPECT_EQ(listed.status, 0) << listed.err;
    EXPECT_EQ(listed.out, "70012\tf\n0\tkosong\n5\tg\n");
    const Outcome tested = Shell(feed + "t -");
    EXPECT_EQ(tested.status, 0) << tested.err;
    EXPECT_EQ(tested.out, "-" + kTested);
    fs::remove_all(At("keluar"));
    fs::create_directory(At("keluar"));
    const Outcome unpacked = Shell(feed + "x -q -C keluar -");
    EXPECT_EQ(unpacked.status, 0) << unpacked.err;
    EXPECT_EQ(Contents(At("keluar")),
              (std::map<std::string, std::string>{{"f", ReadFile(At("f"))}, {"g", "gigi\n"}, {"kosong", ""}}));
  }

  // A closed standard output is no file to write into: writing fails.
  const Outcome closed = Shell("VKZ c - f >&-");
  EXPECT_EQ(closed.status, 1);
  EXPECT_EQ(closed.err, "vkz: keluaran standar: Stream write error: Bad file descriptor.\n");

  // A file that is standard output itself is no input.
  WriteFile(At("ekor"), "ekor\n");
  const Outcome appended = Shell("VKZ c - ekor >> ekor");
  EXPECT_EQ(appended.status, 1);
  EXPECT_EQ(appended.err,
            "vkz: File \"ekor\" adalah keluaran standar itu sendiri: arsip tidak dapat ditulis ke file yang "
            "dimampatkan.\n");
  EXPECT_EQ(ReadFile(At("ekor")), "ekor\n");
}

TEST_F(Vkz, ExtractionToStdoutFailsLoudlyOnDamageAndMissingNames) {
  WriteFile(At("f"), std::string(5000, 'a') + "bcdefg");
  WriteFile(At("g"), "gigi\n");
  ASSERT_EQ(Run({"-q", "c", "baik", "f", "g"}).status, 0);
  std::string damaged = ReadFile(At("baik.vkz"));
  damaged[damaged.size() - 2] ^= 0x10;
  WriteFile(At("rusak.vkz"), damaged);
  const std::vector<std::string> before = Entries(root_);

  const Outcome flipped = Run({"x", "-O", "rusak.vkz"});
  EXPECT_EQ(flipped.status, 1);
  EXPECT_EQ(flipped.err,
            "vkz: Arsip \"rusak.vkz\" rusak: isi hasil nirmampat tidak sesuai dengan jumlah byte di header.\n");
  const Outcome fromStdin = Shell("VKZ x -O - < rusak.vkz");
  EXPECT_EQ(fromStdin.status, 1);
  EXPECT_EQ(FirstLine(fromStdin.err),
            "vkz: Arsip \"-\" rusak: isi hasil nirmampat tidak sesuai dengan jumlah byte di header.");

  const Outcome missing = Run({"x", "-O", "baik.vkz", "g", "tidak-ada"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.out, "gigi\n");
  EXPECT_EQ(missing.err, "vkz: \"tidak-ada\" tidak ada di dalam arsip \"baik.vkz\"\n");
  EXPECT_EQ(Entries(root_), before);  // nothing written to disk
}

// With -O or with a spooled standard input, nothing is left in $TMPDIR.
TEST_F(Vkz, StandardInputIsHeldWithoutATraceAndMemoryBounded) {
  WriteFile(At("f"), std::string(3 << 20, 'q') + "akhir");
  ASSERT_EQ(Run({"-q", "c", "besar.vkz", "f"}).status, 0);
  fs::create_directory(At("sementara"));
  const Outcome listed = Shell("cat besar.vkz | TMPDIR=sementara VKZ l -");
  EXPECT_EQ(listed.status, 0) << listed.err;
  EXPECT_EQ(listed.out, std::to_string((3 << 20) + 5) + "\tf\n");
  EXPECT_TRUE(fs::is_empty(At("sementara")));
  const Outcome noFolder = Shell("cat besar.vkz | TMPDIR=tidak-ada VKZ t -");
  EXPECT_EQ(noFolder.status, 1);
  EXPECT_EQ(noFolder.err,
            "vkz: Arsip dari masukan standar tidak dapat ditampung sementara di \"tidak-ada\": No such file or "
            "directory.\n");
}

TEST_F(Vkz, StoredNamesAreListedEscapedOrRaw) {
  fs::create_directory(At("d"));
  const std::string newline = "baris\nbaru", escape = "\x1b]0;judul\x07\x1b[31mmerah";
  WriteFile(At("d/" + newline), "1");
  WriteFile(At("d/" + escape), "22");
  ASSERT_EQ(Run({"-q", "c", "-r", "nama", "d"}).status, 0);
  EXPECT_EQ(Run({"l", "nama.vkz"}).out, "2\t\\033]0;judul\\007\\033[31mmerah\n1\tbaris\\012baru\n");
  EXPECT_EQ(Run({"l", "-0", "nama.vkz"}).out, "2\t" + escape + '\0' + "1\t" + newline + '\0');
  // Messages escape them too.
  const Outcome refused = Run({"x", "-C", "d", "nama.vkz"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err,
            "vkz: nama.vkz: File \"d/\\033]0;judul\\007\\033[31mmerah\" sudah ada; gunakan -f (--force) untuk "
            "menimpanya.\n");
}

TEST_F(Vkz, FoldersArePackedInNameOrderSkippingWhatIsNoFile) {
  fs::create_directories(At("d/b/dalam"));
  WriteFile(At("d/z"), "z");
  WriteFile(At("d/b/dalam/y"), "yy");
  WriteFile(At("d/B"), "bbb");
  WriteFile(At("lain"), "lain");
  fs::create_symlink("../lain", At("d/tautan"));
  fs::create_symlink("b", At("d/ke-folder"));
  ASSERT_EQ(mkfifo(At("d/pipa").c_str(), 0600), 0);
  const Outcome packed = Run({"c", "-r", "folder", "d"});
  EXPECT_EQ(packed.status, 0);
  const std::string links =
      "vkz: \"d/ke-folder\" dilewati: tautan simbolik tidak diikuti (gunakan -L untuk mengikutinya)\n"
      "vkz: \"d/tautan\" dilewati: tautan simbolik tidak diikuti (gunakan -L untuk mengikutinya)\n";
  EXPECT_EQ(packed.err, links.substr(0, links.find('\n') + 1) +
                            "vkz: \"d/pipa\" dilewati: bukan file biasa (FIFO, perangkat atau soket)\n" +
                            links.substr(links.find('\n') + 1));
  EXPECT_EQ(Run({"l", "folder.vkz"}).out, "3\tB\n2\ty\n1\tz\n");
  EXPECT_EQ(Run({"-q", "c", "-r", "sunyi", "d"}).err, links);  // a link left out is named all the same

  WriteFile(At("d/b/z"), "zz");
  const Outcome twice = Run({"c", "-r", "dua", "d"});
  EXPECT_EQ(twice.status, 1);
  EXPECT_EQ(FirstLine(twice.err.substr(twice.err.find("vkz: File"))),
            "vkz: File \"d/b/z\" dan \"d/z\" akan tersimpan dengan nama yang sama di dalam arsip. Ganti nama "
            "salah satu file.");
  EXPECT_FALSE(fs::exists(At("dua.vkz")));
}

// All stored names are checked before the first file of an archive is written.
TEST_F(Vkz, ExistingNamesRefuseTheWholeArchive) {
  fs::create_directories(At("src"));
  WriteFile(At("src/awal"), "awal");
  WriteFile(At("src/akhir"), "akhir");
  ASSERT_EQ(Run({"-q", "c", "dua.vkz", "src/awal", "src/akhir"}).status, 0);
  fs::create_directory(At("keluar"));
  WriteFile(At("keluar/akhir"), "milik pengguna");
  const Outcome refused = Run({"x", "-C", "keluar", "dua.vkz"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(Entries(At("keluar")), std::vector<std::string>{"akhir"});
  EXPECT_EQ(ReadFile(At("keluar/akhir")), "milik pengguna");
  fs::create_symlink("tidak-ke-mana-mana", At("keluar/awal"));
  fs::remove(At("keluar/akhir"));
  EXPECT_EQ(Run({"x", "-C", "keluar", "dua.vkz"}).status, 1);  // a dangling link is someone's too
  EXPECT_EQ(Run({"x", "-qf", "-C", "keluar", "dua.vkz"}).status, 0);
  EXPECT_EQ(Contents(At("keluar")), (std::map<std::string, std::string>{{"akhir", "akhir"}, {"awal", "awal"}}));
}

TEST_F(Vkz, ErrorsUseTheErrorBoxTextsAndExitWithOne) {
  WriteFile(At("a"), "abc");
  const Outcome missing = Run({"c", "arsip", "a", "hilang"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, "vkz: Cannot open file \"hilang\". No such file or directory.\n");
  EXPECT_FALSE(fs::exists(At("arsip.vkz")));

  ASSERT_EQ(Run({"-q", "c", "arsip", "a"}).status, 0);
  const Outcome fullDisk = Run({"l", "arsip.vkz"}, "/dev/full");
  EXPECT_EQ(fullDisk.status, 1);
  EXPECT_EQ(fullDisk.err, "vkz: keluaran standar: Stream write error: No space left on device.\n");
  EXPECT_EQ(Run({"--help"}, "/dev/full").status, 1);

  const Outcome fifo = Run({"c", "-r", "arsip2", "/dev/null"});
  EXPECT_EQ(fifo.status, 1);
  EXPECT_EQ(fifo.err,
            "vkz: \"/dev/null\" bukan file biasa (folder, FIFO, perangkat atau soket) dan tidak dapat diproses.\n");
}

TEST_F(Vkz, DamagedArchivesAreReportedAndFail) {
  WriteFile(At("a"), std::string(5000, 'a') + "bcdefg");
  ASSERT_EQ(Run({"c", "-q", "baik", "a"}).status, 0);
  const std::string whole = ReadFile(At("baik.vkz"));
  WriteFile(At("rusak.vkz"), whole.substr(0, whole.size() - 100));
  WriteFile(At("pendek.vkz"), whole.substr(0, 3));
  const std::string damaged = "vkz: Arsip \"rusak.vkz\" rusak: data kode huffman terpotong atau tidak lengkap.\n";

  const Outcome tested = Run({"t", "rusak.vkz", "baik.vkz", "pendek.vkz"});
  EXPECT_EQ(tested.status, 1);
  EXPECT_EQ(tested.out, "baik.vkz" + kTested);
  // The runs' texts as they are; an archive that ends inside its header is damaged.
  EXPECT_EQ(tested.err, damaged + "vkz: Arsip \"pendek.vkz\" rusak: arsip berakhir sebelum headernya lengkap.\n");

  fs::create_directory(At("keluar"));
  const Outcome unpacked = Run({"x", "-C", "keluar", "rusak.vkz"});
  EXPECT_EQ(unpacked.status, 1);
  EXPECT_EQ(unpacked.err, damaged);
  EXPECT_TRUE(fs::is_empty(At("keluar")));

  WriteFile(At("kepala.vkz"), std::string("\xff\xff\xff\x7e", 4) + std::string(2000, '\0'));
  const Outcome listed = Run({"l", "kepala.vkz", "baik.vkz"});
  EXPECT_EQ(listed.status, 1);
  EXPECT_EQ(listed.err, "vkz: Arsip \"kepala.vkz\" rusak: header tidak sesuai dengan isi arsip.\n");
  EXPECT_EQ(listed.out, "kepala.vkz:\n\nbaik.vkz:\n5006\ta\n");
}

// A vkz process started in the background that stops itself just before its
// `stopAtWrite`th write (through the fault shim), and what it is writing. The
// stop is the process's own, so the signal a test then sends lands at that
// point of the output however fast or busy the machine is.
class Running {
 public:
  Running(const std::string& folder, const std::vector<std::string>& arguments, int stopAtWrite) {
    const std::string plan = "VKZ_FAULT_WRITE=" + std::to_string(stopAtWrite) + ":stop";
    pid_ = fork();
    if (pid_ != 0) return;
    const int null = open("/dev/null", O_RDWR);
    for (int fd = 0; fd < 3; ++fd) dup2(null, fd);
    if (chdir(folder.c_str()) != 0) _exit(126);
    putenv(const_cast<char*>(plan.c_str()));
    setenv("LD_PRELOAD", VKZ_FAULT_SHIM, 1);
    setenv("ASAN_OPTIONS", "verify_asan_link_order=0", 1);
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

  // Waits for the process to stop itself; true when it did and `where` then
  // holds, false when it ended first.
  bool StoppedWhere(const std::function<bool()>& where) {
    return waitpid(pid_, &status_, WUNTRACED) == pid_ && WIFSTOPPED(status_) && where();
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

TEST_F(Vkz, InterruptsLeaveNothingBehindAndExitWith128PlusTheSignal) {
  // Zeros cost no disk space to read, and fill more than one write.
  WriteFile(At("kecil"), "sebuah file kecil");
  WriteFile(At("nol"), "");
  fs::resize_file(At("nol"), 16 << 20);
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
      // Past the header's writes, in the payload.
      Running compression(root_, {"-q", "c", "baru.vkz", "kecil", "nol"}, 5);
      ASSERT_TRUE(compression.StoppedWhere([&] { return compression.WritePosition(root_) > header; }));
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
      Running extraction(root_, {"-q", "x", "-C", "keluar", "dua.vkz"}, 5);
      ASSERT_TRUE(extraction.StoppedWhere([&] {
        for (const std::string& name : Entries(At("keluar")))
          if (name.size() > 6 && name.compare(name.size() - 6, 6, "/kecil") == 0)
            return extraction.WritePosition(At("keluar")) > 0;
        return false;
      }));
      const int status = extraction.Signal(signal);
      if (signal == SIGKILL) {
        // Nothing under a final name: the files only in the hidden staging folder.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
        const std::vector<std::string> left = Entries(At("keluar"));
        ASSERT_EQ(left.size(), 3u);
        EXPECT_EQ(left[0][0], '.');
        EXPECT_EQ(left[1], left[0] + "/kecil");
        EXPECT_EQ(left[2], left[0] + "/nol");
        fs::remove_all(At("keluar/" + left[0]));
      } else {
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + signal) << status;
      }
      EXPECT_EQ(Entries(root_), before);
    }
  }
}

// -r keeps to the folder's own files: a link could lead anywhere, and a file
// behind one would be stored under the link's name.
TEST_F(Vkz, RecursionSkipsLinksAndNamesThemUnlessToldToFollow) {
  fs::create_directories(At("d/sub"));
  WriteFile(At("d/a"), "aa");
  WriteFile(At("rahasia"), "rahasia");
  fs::create_directory(At("luar"));
  WriteFile(At("luar/dalam"), "dalam");
  fs::create_symlink("../rahasia", At("d/polos.txt"));
  fs::create_symlink("../../luar", At("d/sub/ke-luar"));
  const std::string named =
      "vkz: \"d/polos.txt\" dilewati: tautan simbolik tidak diikuti (gunakan -L untuk mengikutinya)\n"
      "vkz: \"d/sub/ke-luar\" dilewati: tautan simbolik tidak diikuti (gunakan -L untuk mengikutinya)\n";
  for (const char* options : {"-fr", "-fqr"}) {
    SCOPED_TRACE(options);
    const Outcome packed = Run({"c", options, "tanpa", "d"});
    EXPECT_EQ(packed.status, 0);
    EXPECT_EQ(packed.err, named);
    EXPECT_EQ(Run({"l", "tanpa.vkz"}).out, "2\ta\n");
  }
  const Outcome followed = Run({"c", "-qrL", "ikut", "d"});
  EXPECT_EQ(followed.status, 0);
  EXPECT_EQ(followed.err, "");
  EXPECT_EQ(Run({"l", "ikut.vkz"}).out, "2\ta\n7\tpolos.txt\n5\tdalam\n");
  // A link named on the command line is followed: the user named it.
  EXPECT_EQ(Run({"c", "-q", "langsung", "d/polos.txt"}).status, 0);
  EXPECT_EQ(Run({"l", "langsung.vkz"}).out, "7\tpolos.txt\n");

  // Back up to a folder the walk is in: followed, it would never end.
  fs::create_symlink("..", At("d/sub/naik"));
  const Outcome loop = Run({"c", "--dereference", "-r", "putar", "d"});
  EXPECT_EQ(loop.status, 1);
  EXPECT_EQ(loop.err,
            "vkz: \"d/sub/naik\" menunjuk kembali ke folder di atasnya: Too many levels of symbolic "
            "links. Pemampatan dibatalkan.\n");
  EXPECT_FALSE(fs::exists(At("putar.vkz")));
  EXPECT_EQ(Run({"-q", "c", "-r", "tanpa-putar", "d"}).status, 0);
}

TEST_F(Vkz, WhatTheWalkCannotExamineRefusesTheRunBeforeTheArchive) {
  // Deeper than a path can name: 25 folders of 200 letters.
  const std::string letters(200, 'n');
  ASSERT_EQ(Shell("mkdir dalam && cd dalam && for i in $(seq 25); do mkdir " + letters + " && cd -P " + letters +
                  " || exit 1; done && echo isi >f")
                .status,
            0);
  fs::create_directory(At("d"));
  WriteFile(At("d/a"), "a");
  fs::create_symlink("putar", At("d/putar"));  // a link to itself
  const struct {
    const char* what;
    std::vector<std::string> arguments;
    std::string path, reason;
  } cases[] = {
      {"a path too long", {"c", "-r", "arsip", "d", "dalam"}, "", "File name too long"},
      {"a link that leads back to itself, followed",
       {"c", "-rL", "arsip", "d"},
       "d/putar",
       "Too many levels of symbolic links"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome refused = Run(c.arguments);
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err.rfind("vkz: \"" + c.path, 0), 0u) << refused.err;
    EXPECT_NE(refused.err.find(": " + c.reason + ". Pemampatan dibatalkan.\n"), std::string::npos) << refused.err;
    EXPECT_FALSE(fs::exists(At("arsip.vkz")));
  }
  EXPECT_EQ(Shell("rm -rf dalam").status, 0);  // deeper than the scratch folder's removal reaches
}

// Read but not search: the names can be listed, the files cannot be looked
// at. The superuser may look at anything, so the run drops to nobody.
TEST_F(Vkz, AFolderThatMayBeReadButNotSearchedRefusesTheRun) {
  const std::string asNobody = geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
  if (!asNobody.empty() && Shell(asNobody + "true").status != 0) GTEST_SKIP() << "cannot run vkz as nobody here";
  fs::create_directories(At("d/tertutup"));
  WriteFile(At("d/a"), "a");
  WriteFile(At("d/tertutup/rahasia"), "r");
  fs::permissions(At("d/tertutup"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::permissions(scratch_.path(), fs::perms::all);
  fs::permissions(root_, fs::perms::all);
  const Outcome refused = Shell(asNobody + "VKZ c -r arsip d");
  fs::permissions(At("d/tertutup"), fs::perms::owner_all);
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err,
            "vkz: \"d/tertutup/rahasia\" tidak dapat diperiksa: Permission denied. Pemampatan dibatalkan.\n");
  EXPECT_FALSE(fs::exists(At("arsip.vkz")));
}

TEST_F(Vkz, NoSyncIsAnOptionOfTheCommandsThatWrite) {
  WriteFile(At("a"), "abc");
  EXPECT_EQ(Run({"c", "-q", "--no-sync", "arsip", "a"}).status, 0);
  fs::create_directory(At("keluar"));
  EXPECT_EQ(Run({"x", "-q", "arsip.vkz", "--no-sync", "-C", "keluar"}).status, 0);
  EXPECT_EQ(ReadFile(At("keluar/a")), "abc");
  EXPECT_EQ(Run({"x", "--no-sync", "-O", "arsip.vkz"}).out, "abc");
  for (const char* command : {"l", "t"}) {
    const Outcome refused = Run({command, "--no-sync", "arsip.vkz"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(FirstLine(refused.err), "vkz: Pilihan --no-sync hanya berlaku untuk perintah c dan x.");
  }
  EXPECT_EQ(FirstLine(Run({"x", "-L", "arsip.vkz"}).err), "vkz: Pilihan -L hanya berlaku untuk perintah c.");
}

// Two archives joined into one file, and one archive holding a name twice:
// each command refuses them whole, naming the archive, before writing or
// printing any of their files.
TEST_F(VkzCommandLines, JoinedArchivesAndNamesStoredTwiceAreRefusedByEveryCommand) {
  WriteFile(At("a1"), "satu\n");
  WriteFile(At("a2"), "dua\n");
  ASSERT_EQ(Run({"-q", "c", "dua.vkz", "a1", "a2"}).status, 0);
  const std::string two = ReadFile(At("dua.vkz"));
  WriteFile(At("gabung.vkz"), two + ReadFile(At("b.vkz")));
  std::string twice = two;
  twice[4 + 260 + 2] = '1';  // the second name block says "a1" too
  WriteFile(At("dobel.vkz"), twice);

  for (const std::string archive : {"gabung.vkz", "dobel.vkz"}) {
    for (const std::string& feed : {std::string("VKZ "), "cat " + archive + " | VKZ "}) {
      const std::string operand = feed == "VKZ " ? archive : "-";
      for (const char* command : {"x -C out", "x -O", "t", "l"}) {
        SCOPED_TRACE(feed + command + " " + operand);
        const Outcome outcome = Shell(feed + command + " " + operand);
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.out, "");
        EXPECT_NE(outcome.err.find("\"" + operand + "\" rusak"), std::string::npos) << outcome.err;
        EXPECT_TRUE(fs::is_empty(At("out")));
      }
    }
  }
}

// Many named files are looked at and opened ahead of the run, on its
// workers: what is wrong with one far down the list still stops the run at
// that one, with its own message, and nothing is made.
TEST_F(VkzCommandLines, ManyNamedFilesAreRefusedAtTheFirstWrongOneAsOneByOne) {
  std::vector<std::string> named;
  for (int i = 0; i < 100; ++i) {
    named.push_back("banyak" + std::to_string(i));
    WriteFile(At(named.back()), std::string(static_cast<size_t>(100 + 50 * i), static_cast<char>('a' + i % 7)));
  }
  const struct {
    const char* what;
    std::vector<std::pair<size_t, std::string>> put;  // named path at an index
    std::string error;
  } cases[] = {
      {"a folder", {{70, "d"}}, "vkz: \"d\" adalah folder; gunakan -r untuk memampatkan file di dalamnya."},
      {"a folder after a missing file",
       {{40, "hilang"}, {70, "d"}},
       "vkz: \"d\" adalah folder; gunakan -r untuk memampatkan file di dalamnya."},
      {"a missing file",
       {{55, "hilang"}, {90, "tidak-ada"}},
       "vkz: Cannot open file \"hilang\". No such file or directory."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> arguments = {"-q", "c", "banyak.vkz"};
    std::vector<std::string> paths = named;
    for (const auto& [index, path] : c.put) paths[index] = path;
    arguments.insert(arguments.end(), paths.begin(), paths.end());
    const Outcome outcome = Run(arguments);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err.substr(0, outcome.err.find('\n')), c.error);
    EXPECT_FALSE(fs::exists(At("banyak.vkz")));
  }
  // Under -r vkz looks at the named paths itself, ahead, to find the folders:
  // one far down the list is packed file by file, and a missing file after
  // it still refuses the run at that file.
  std::vector<std::string> recursive = {"-q", "-r", "c", "banyak.vkz"};
  recursive.insert(recursive.end(), named.begin(), named.end());
  recursive[4 + 70] = "d";
  recursive[4 + 90] = "hilang";
  Outcome outcome = Run(recursive);
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.err, "vkz: Cannot open file \"hilang\". No such file or directory.\n");
  EXPECT_FALSE(fs::exists(At("banyak.vkz")));
  recursive[4 + 90] = named[90];
  ASSERT_EQ(Run(recursive).status, 0);
  outcome = Run({"l", "banyak.vkz"});
  EXPECT_NE(outcome.out.find("\tx\n"), std::string::npos) << outcome.out;
  EXPECT_NE(outcome.out.find("\ty\n"), std::string::npos) << outcome.out;
  fs::remove(At("banyak.vkz"));
  std::vector<std::string> arguments = {"-q", "c", "banyak.vkz"};
  arguments.insert(arguments.end(), named.begin(), named.end());
  ASSERT_EQ(Run(arguments).status, 0);
  fs::create_directory(At("balik"));
  ASSERT_EQ(Run({"-q", "x", "-C", "balik", "banyak.vkz"}).status, 0);
  for (const std::string& name : named) EXPECT_EQ(ReadFile(At("balik/" + name)), ReadFile(At(name))) << name;
}

// A stream is read header first and given up at its first false entry: it
// is neither copied nor read to its end. `rest` counts what vkz left of it.
TEST_F(Vkz, StandardInputIsReadHeaderFirstAndExactly) {
  fs::create_directory(At("sementara"));
  const int64_t streamed = 100 << 20;
  for (const std::string& stream : {std::string("head -c 100M /dev/zero"), std::string("yes | head -c 100M")}) {
    SCOPED_TRACE(stream);
    const Outcome outcome = Shell(stream + " | { TMPDIR=sementara VKZ t -; echo $? > status; wc -c > rest; }");
    EXPECT_EQ(ReadFile(At("status")), "1\n");
    EXPECT_NE(outcome.err.find("\"-\" rusak"), std::string::npos) << outcome.err;
    EXPECT_GT(std::stoll(ReadFile(At("rest"))), streamed - (1 << 20));
    EXPECT_TRUE(fs::is_empty(At("sementara")));
  }

  // 8 one-bit codes: the final byte holds no bit and may be missing.
  WriteFile(At("ab"), "abababab");
  ASSERT_EQ(Run({"-q", "c", "ab.vkz", "ab"}).status, 0);
  const std::string whole = ReadFile(At("ab.vkz"));
  const struct {
    const char* what;
    std::string bytes;
    bool good;
  } cases[] = {
      {"whole", whole, true},
      {"without the final byte", whole.substr(0, whole.size() - 1), true},
      {"a code byte missing", whole.substr(0, whole.size() - 2), false},
      {"one byte too many", whole + 'x', false},
  };
  for (const auto& c : cases) {
    WriteFile(At("uji.vkz"), c.bytes);
    for (const char* feed : {"cat uji.vkz | TMPDIR=sementara VKZ ", "TMPDIR=sementara VKZ < uji.vkz "}) {
      SCOPED_TRACE(std::string(c.what) + ", " + feed);
      const Outcome tested = Shell(std::string(feed) + "t -");
      EXPECT_EQ(tested.status, c.good ? 0 : 1) << tested.err;
      EXPECT_EQ(tested.out, c.good ? "-" + kTested : "");
      const Outcome unpacked = Shell(std::string(feed) + "x -O -");
      EXPECT_EQ(unpacked.status, c.good ? 0 : 1) << unpacked.err;
      EXPECT_EQ(unpacked.out, c.good ? "abababab" : "");
    }
  }
  EXPECT_TRUE(fs::is_empty(At("sementara")));
}

// x -n: each archive into a new folder named after it, beside it. What the
// run cannot finish leaves no folder; a folder that was there is used only
// with -f and is never removed.
TEST_F(Vkz, NewFolderBesideEachArchive) {
  fs::create_directories(At("foto/ada"));
  WriteFile(At("f"), std::string(5000, 'f') + "akhir");
  WriteFile(At("foto/ada/lama"), "lama");
  ASSERT_EQ(Run({"-q", "c", "foto/liburan.vkz", "f"}).status, 0);
  const std::string whole = ReadFile(At("foto/liburan.vkz"));
  for (const char* copy : {"foto/BESAR.VKZ", "foto/ada.vkz", "foto/tanpa", "foto/.vkz", "foto/berkas.vkz"})
    WriteFile(At(copy), whole);
  WriteFile(At("foto/berkas"), "bukan folder");
  WriteFile(At("foto/rusak.vkz"), whole.substr(0, whole.size() - 100));

  const struct {
    std::vector<std::string> arguments;
    int status;
    std::string errorHas;                 // "" when nothing is reported
    std::vector<std::string> unpackedTo;  // the folders in foto that hold f afterwards
    std::set<std::string> made;           // those of them that the run made
  } cases[] = {
      {{"x", "-n", "foto/liburan.vkz"}, 0, "", {"liburan"}, {"liburan"}},
      {{"x", "--new-folder", "foto/BESAR.VKZ"}, 0, "", {"BESAR"}, {"BESAR"}},
      {{"x", "-n", "foto/tanpa"}, 1, "\"foto/tanpa\" tidak berakhiran .vkz", {}, {}},
      {{"x", "-n", "foto/.vkz"}, 1, "\"foto/.vkz\" tidak berakhiran .vkz", {}, {}},
      {{"x", "-n", "foto/ada.vkz"}, 1, "Folder \"foto/ada\" sudah ada", {}, {}},
      {{"x", "-nf", "foto/ada.vkz"}, 0, "", {"ada"}, {}},
      {{"x", "-nf", "foto/berkas.vkz"}, 1, "\"foto/berkas\" sudah ada dan bukan folder", {}, {}},
      {{"x", "-n", "foto/rusak.vkz", "foto/liburan.vkz"}, 1, "\"foto/rusak.vkz\" rusak", {"liburan"}, {"liburan"}},
      {{"x", "-n", "-"}, 2, "masukan standar", {}, {}},
      {{"x", "-n", "-C", "foto", "foto/liburan.vkz"}, 2, "-n tidak dapat dipakai bersama -C", {}, {}},
      {{"x", "-nO", "foto/liburan.vkz"}, 2, "-n tidak dapat dipakai bersama -O", {}, {}},
      {{"t", "-n", "foto/liburan.vkz"}, 2, "-n hanya berlaku untuk perintah x", {}, {}},
  };
  const auto namesInFoto = [&] {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(At("foto"))) names.insert(entry.path().filename());
    return names;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    fs::remove_all(At("foto/liburan"));
    fs::remove_all(At("foto/BESAR"));
    std::set<std::string> expected = namesInFoto();
    expected.insert(c.made.begin(), c.made.end());
    const Outcome outcome = Run(c.arguments);
    EXPECT_EQ(outcome.status, c.status) << outcome.err;
    if (c.errorHas.empty())
      EXPECT_EQ(outcome.err, "");
    else
      EXPECT_NE(outcome.err.find(c.errorHas), std::string::npos) << outcome.err;
    EXPECT_EQ(namesInFoto(), expected);
    for (const std::string& folder : c.unpackedTo) EXPECT_EQ(ReadFile(At("foto/" + folder + "/f")), ReadFile(At("f")));
    // What was there before is kept whatever the run did.
    EXPECT_EQ(ReadFile(At("foto/ada/lama")), "lama");
    EXPECT_EQ(ReadFile(At("foto/berkas")), "bukan folder");
  }
}

}  // namespace
}  // namespace vkz::test
