#include "cli/command_line.h"

namespace vkz::cli {

const char* const kUsageText =
    "Penggunaan:\n"
    "  vkz c ARSIP FILE...          mampatkan FILE ke dalam ARSIP (\".vkz\" ditambahkan bila belum ada)\n"
    "  vkz x [-C DIREKTORI] ARSIP...  nirmampatkan setiap ARSIP ke DIREKTORI (bawaan: direktori kini)\n"
    "  vkz l ARSIP...               daftar isi: ukuran dalam byte, tab, nama file\n"
    "  vkz t ARSIP...               periksa apakah setiap ARSIP utuh, tanpa menulis file\n"
    "\n"
    "Pilihan:\n"
    "  -q            hanya tampilkan pesan kesalahan\n"
    "  -C DIREKTORI  direktori tujuan untuk x\n"
    "  --help        tampilkan bantuan ini\n"
    "\n"
    "Status keluar: 0 berhasil, 1 proses gagal, 2 kesalahan penggunaan,\n"
    "128 + nomor sinyal bila dihentikan oleh SIGINT, SIGTERM atau SIGHUP.\n";

namespace {

Command CommandOf(const std::string& word) {
  if (word == "c") return Command::Compress;
  if (word == "x") return Command::Extract;
  if (word == "l") return Command::List;
  if (word == "t") return Command::Test;
  throw UsageError{"Perintah \"" + word + "\" tidak dikenal"};
}

void CheckOperands(const Invocation& invocation) {
  const size_t needed = invocation.command == Command::Compress ? 2 : 1;
  if (invocation.operands.size() < needed)
    throw UsageError{invocation.command == Command::Compress ? "Perintah c memerlukan nama arsip dan file"
                                                             : "Nama arsip belum diberikan"};
  if (invocation.targetDirGiven && invocation.command != Command::Extract)
    throw UsageError{"Pilihan -C hanya berlaku untuk perintah x"};
}

}  // namespace

Invocation ParseCommandLine(const std::vector<std::string>& arguments) {
  Invocation invocation;
  bool optionsEnded = false;
  bool help = false;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    const bool option = !optionsEnded && invocation.operands.empty() && argument.size() > 1 && argument[0] == '-';
    if (option && argument == "--") {
      optionsEnded = true;
    } else if (option && argument == "--help") {
      help = true;
    } else if (option && argument == "-q") {
      invocation.quiet = true;
    } else if (option && argument.rfind("-C", 0) == 0) {
      if (argument.size() > 2) {
        invocation.targetDir = argument.substr(2);
      } else if (i + 1 < arguments.size()) {
        invocation.targetDir = arguments[++i];
      } else {
        throw UsageError{"Pilihan -C memerlukan nama direktori"};
      }
      invocation.targetDirGiven = true;
    } else if (option) {
      throw UsageError{"Pilihan \"" + argument + "\" tidak dikenal"};
    } else if (invocation.command == Command::None) {
      invocation.command = CommandOf(argument);
    } else {
      invocation.operands.push_back(argument);
    }
  }
  if (help) {
    invocation.command = Command::Help;
    return invocation;
  }
  if (invocation.command == Command::None) throw UsageError{"Perintah belum diberikan"};
  CheckOperands(invocation);
  return invocation;
}

}  // namespace vkz::cli
