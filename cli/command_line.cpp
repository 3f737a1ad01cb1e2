/*
 * Turns the program's arguments into an Invocation. ParseCommandLine walks them with getopt_long,
 * sets a field of the Invocation for each option, and records each option's code in a string of
 * options given; operands are collected in the order written. The first operand names the command
 * and the rest become its operands. Three checks then run in a fixed order: they refuse options
 * that belong to another command, operand sets the command cannot use, and -n where no folder
 * beside the archive exists. Every refusal is thrown as a UsageError with a message for the user,
 * while -h and -V return at once without any check.
 */
#include "cli/command_line.h"

#include <getopt.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "archive/archive_header.h"
#include "archive/format.h"

namespace vkz::cli {
namespace {

// Upper bound for -T: WorkerCountOf refuses any count above it.
constexpr int kMaxWorkers = 1024;

// A long option without a short form: its code is a letter that no short
// option has, so "-S" stays unknown.
constexpr char kNoSync = 'S';
// Like kNoSync, these codes are absent from kShortOptions, so "-R", "-F" and "-N" are reported as
// unknown.
constexpr char kRemove = 'R';
constexpr char kFilesFrom = 'F';
constexpr char kName = 'N';

// A leading '-' hands every operand back in order (so that POSIXLY_CORRECT
// cannot stop the options at the first operand), ':' reports a missing value.
constexpr const char* kShortOptions = "-:qfC:OnrLkv0T:hV";

// Each long option maps to the code getopt_long returns for it. The all-null entry ends the table,
// and Unaccepted relies on it when it scans for prefixes.
const option kLongOptions[] = {
    {"quiet", no_argument, nullptr, 'q'},           {"force", no_argument, nullptr, 'f'},
    {"directory", required_argument, nullptr, 'C'}, {"stdout", no_argument, nullptr, 'O'},
    {"new-folder", no_argument, nullptr, 'n'},      {"recursive", no_argument, nullptr, 'r'},
    {"dereference", no_argument, nullptr, 'L'},     {"no-sync", no_argument, nullptr, kNoSync},
    {"verbose", no_argument, nullptr, 'v'},         {"null", no_argument, nullptr, '0'},
    {"threads", required_argument, nullptr, 'T'},   {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},         {"keep", no_argument, nullptr, 'k'},
    {"rm", no_argument, nullptr, kRemove},          {"files-from", required_argument, nullptr, kFilesFrom},
    {"name", required_argument, nullptr, kName},    {nullptr, 0, nullptr, 0},
};

// The options that belong to one command only, and that command's letters.
struct OwnOption {
  // The code the option is recorded under in optionsGiven.
  char letter;
  // The command letters the option is allowed with.
  const char* commands;
  // The message thrown when the option comes with any other command.
  const char* refusal;
};
// Only the options listed here are tied to commands, so -q, -v and -T pass with any command.
const OwnOption kOwnOptions[] = {
    {'f', "cx", "Pilihan -f hanya berlaku untuk perintah c dan x"},
    {'C', "x", "Pilihan -C hanya berlaku untuk perintah x"},
    {'O', "x", "Pilihan -O hanya berlaku untuk perintah x"},
    {'n', "x", "Pilihan -n hanya berlaku untuk perintah x"},
    {'r', "c", "Pilihan -r hanya berlaku untuk perintah c"},
    {'L', "c", "Pilihan -L hanya berlaku untuk perintah c"},
    {kNoSync, "cx", "Pilihan --no-sync hanya berlaku untuk perintah c dan x"},
    {'0', "cl", "Pilihan -0 hanya berlaku untuk perintah c dan l"},
    {'k', "c", "Pilihan -k hanya berlaku untuk perintah c"},
    {kRemove, "c", "Pilihan --rm hanya berlaku untuk perintah c"},
    {kFilesFrom, "c", "Pilihan --files-from hanya berlaku untuk perintah c"},
    {kName, "c", "Pilihan --name hanya berlaku untuk perintah c"},
};

// Only these four one-letter words are commands; any other word is refused.
Command CommandOf(const std::string& word) {
  if (word == "c") return Command::Compress;
  if (word == "x") return Command::Extract;
  if (word == "l") return Command::List;
  if (word == "t") return Command::Test;
  throw UsageError{"Perintah \"" + word + "\" tidak dikenal"};
}

int WorkerCountOf(const std::string& text) {
  // Only plain digits, at most 9 of them, reach strtol, so it cannot overflow, and "", "+4", "-1"
  // or " 4" are refused without parsing. "0004" gives 4, while "0" and "1025" fail the range
  // check.
  const bool digits = !text.empty() && text.size() <= 9 && text.find_first_not_of("0123456789") == std::string::npos;
  const long value = digits ? std::strtol(text.c_str(), nullptr, 10) : 0;
  if (value < 1 || value > kMaxWorkers)
    throw UsageError{"Jumlah thread \"" + text + "\" tidak sah: berikan bilangan bulat 1 sampai " +
                     std::to_string(kMaxWorkers)};
  return static_cast<int>(value);
}

// Called only for ':', so any code not listed here is 'T', the remaining option that takes a
// value.
const char* ValueNeeded(int letter) {
  switch (letter) {
    case 'C': return "nama direktori";
    case kFilesFrom: return "nama file daftar";
    case kName: return "nama";
    default: return "jumlah thread";
  }
}

// getopt accepts "--name=" with an empty value; this turns that case into a refusal.
std::string NonEmpty(const char* value, const char* option) {
  if (value[0] == '\0') throw UsageError{std::string("Pilihan \"") + option + "\" memerlukan nilai yang tidak kosong"};
  return value;
}

// The option as the user wrote it: a long one whole (up to its '='), a short
// one by its letter.
std::string OptionAsWritten(const char* argument, int letter) {
  // For "--threads=x" the name is the text before '=', "--threads". A short option, alone or in a
  // group such as "-qT", is named by its letter, because the argument may hold several options.
  if (argument != nullptr && std::strncmp(argument, "--", 2) == 0) {
    const char* equals = std::strchr(argument, '=');
    return equals == nullptr ? std::string(argument) : std::string(argument, equals);
  }
  return std::string("-") + static_cast<char>(letter);
}

// "--quiet=1": a known long option that takes no value was given one.
bool GivenAValue(const char* argument, int letter) {
  // letter is 0 when getopt did not recognise the long option at all, so only a known option
  // written with '=' counts as having been given a value.
  return letter != 0 && std::strncmp(argument, "--", 2) == 0 && std::strchr(argument, '=') != nullptr;
}

// Why getopt refused an option: "--ver" could be two of them.
std::string Unaccepted(const char* argument, int letter) {
  if (GivenAValue(argument, letter)) return "tidak menerima nilai";
  const std::string written = OptionAsWritten(argument, letter);
  std::string choices;
  // Every long option that begins with what was written is collected. "--ver" matches both
  // --verbose and --version, and two names joined by " atau " make it "tidak jelas"; fewer than
  // two matches leave it "tidak dikenal".
  if (written.size() > 2 && written.compare(0, 2, "--") == 0)
    for (const option* known = kLongOptions; known->name != nullptr; ++known)
      if (std::string("--").append(known->name).compare(0, written.size(), written) == 0)
        choices += std::string(choices.empty() ? "" : " atau ") + "--" + known->name;
  return choices.find(" atau ") != std::string::npos ? "tidak jelas (" + choices + ")" : "tidak dikenal";
}

// c: the archive, then files, "-" among them at most once; or the archive
// alone when a list names the files.
void CheckCompressOperands(const Invocation& invocation) {
  const std::vector<std::string>& operands = invocation.operands;
  // The archive is operands[0]. At least one file must follow it unless --files-from names the
  // files.
  if (operands.empty() || (operands.size() < 2 && invocation.filesFrom.empty()))
    throw UsageError{"Perintah c memerlukan nama arsip dan file"};
  // "-" is counted only among the inputs after the archive. "c out.vkz - -" counts 2 and is
  // refused, and a single "-" is refused too when the list itself is read from "-".
  const auto fromStdin = std::count(operands.begin() + 1, operands.end(), std::string(kStandardStream));
  if (fromStdin > 1 || (fromStdin == 1 && invocation.filesFrom == kStandardStream))
    throw UsageError{"Masukan standar (\"-\") hanya dapat dibaca sekali"};
  if (invocation.nullTerminated && invocation.filesFrom.empty())
    throw UsageError{"Pilihan -0 pada perintah c hanya berlaku bersama --files-from"};
  if (!invocation.storedName.empty() && fromStdin == 0)
    throw UsageError{"Pilihan --name hanya berlaku bila masukan standar (\"-\") dimampatkan"};
  // Refused here, naming what was given: the run would name only "-".
  const std::string& name = invocation.storedName;
  if (!name.empty() && (!IsSafeStoredName(name) || name.size() > kShortStringMax))
    throw UsageError{"Nama \"" + name +
                     "\" untuk --name tidak dapat disimpan: nama di dalam arsip tidak boleh \".\" atau \"..\", "
                     "memuat \"/\" atau \"\\\", atau lebih dari 255 byte"};
  // An archive named "-" is written to standard output. An input read from "-" then has no name to
  // store, so --name is required.
  const bool archiveToStdout = operands.front() == kStandardStream;
  if (fromStdin == 1 && archiveToStdout && invocation.storedName.empty())
    throw UsageError{"Berikan --name=NAMA: arsip di keluaran standar tidak memberi nama untuk masukan standar"};
  if (invocation.removeInputs && !invocation.sync)
    throw UsageError{"Pilihan --rm tidak dapat dipakai bersama --no-sync"};
  if (invocation.removeInputs && archiveToStdout)
    throw UsageError{"Pilihan --rm tidak dapat dipakai bila arsip ditulis ke keluaran standar"};
}

void CheckOperands(const Invocation& invocation) {
  const std::vector<std::string>& operands = invocation.operands;
  // Compress has its own rules. The other commands only need an archive, with at most one "-"
  // among the archives.
  if (invocation.command == Command::Compress) return CheckCompressOperands(invocation);
  if (operands.empty()) throw UsageError{"Nama arsip belum diberikan"};
  // With -O, the operands after the archive are stored names, "-" among them.
  const size_t archives = invocation.toStdout ? 1 : operands.size();
  int fromStdin = 0;
  for (size_t i = 0; i < archives; ++i) fromStdin += operands[i] == kStandardStream;
  if (fromStdin > 1) throw UsageError{"Masukan standar (\"-\") hanya dapat dibaca sekali"};
}

// letter is the command word's first character, which CommandOf has already accepted. strchr tests
// it against each option's allowed command letters.
void CheckOptionsOfCommand(const Invocation& invocation, const std::string& optionsGiven, char letter) {
  for (const OwnOption& own : kOwnOptions)
    if (optionsGiven.find(own.letter) != std::string::npos && std::strchr(own.commands, letter) == nullptr)
      throw UsageError{own.refusal};
  // -C is detected by its code in optionsGiven rather than by targetDir, so giving it at all
  // counts.
  if (invocation.toStdout && optionsGiven.find('C') != std::string::npos)
    throw UsageError{"Pilihan -C tidak dapat dipakai bersama -O"};
}

// x -n makes each archive's folder beside it: there is no such place for
// standard input, and -C and -O name another place.
void CheckNewFolder(const Invocation& invocation, const std::string& optionsGiven) {
  if (!invocation.newFolder) return;
  if (invocation.toStdout) throw UsageError{"Pilihan -n tidak dapat dipakai bersama -O"};
  if (optionsGiven.find('C') != std::string::npos) throw UsageError{"Pilihan -n tidak dapat dipakai bersama -C"};
  // -O has already been refused above, so every operand here is an archive.
  for (const std::string& archive : invocation.operands)
    if (archive == kStandardStream)
      throw UsageError{"Pilihan -n tidak dapat dipakai untuk masukan standar (\"-\"): tidak ada folder di sampingnya"};
}

}  // namespace

Invocation ParseCommandLine(const std::vector<std::string>& arguments) {
  // getopt skips argv[0], so a program name is put in front. words owns the strings that argv and
  // optarg point into and must outlive the parse, which is why each value is copied into a
  // std::string.
  std::vector<std::string> words = {"vkz"};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const int argc = static_cast<int>(words.size());

  Invocation invocation;
  std::vector<std::string> operands;
  std::string optionsGiven;
  optind = 0;  // a fresh start, also for a second call
  // Stops getopt from printing its own messages, so every error surfaces only as a UsageError.
  opterr = 0;
  for (;;) {
    // The index of the argument getopt is about to read, taken before the call advances optind. On
    // the first call optind is 0 but reading starts at 1. Error messages quote this argument.
    const int previous = optind == 0 ? 1 : optind;
    const int letter = getopt_long(argc, argv.data(), kShortOptions, kLongOptions, nullptr);
    if (letter == -1) break;
    switch (letter) {
      // Because kShortOptions starts with '-', each operand comes back as code 1 with optarg set
      // to it, so options and operands keep their order; continue skips recording a code.
      case 1: operands.emplace_back(optarg); continue;
      // -h and -V end parsing at once, skipping later arguments, the need for a command word and
      // every check.
      case 'h': invocation.command = Command::Help; return invocation;
      case 'V': invocation.command = Command::Version; return invocation;
      case 'q': invocation.quiet = true; break;
      case 'f': invocation.force = true; break;
      case 'C': invocation.targetDir = optarg; break;
      case 'O': invocation.toStdout = true; break;
      case 'n': invocation.newFolder = true; break;
      case 'r': invocation.recursive = true; break;
      case 'L': invocation.dereference = true; break;
      case kNoSync: invocation.sync = false; break;
      case 'v': invocation.verbose = true; break;
      case '0': invocation.nullTerminated = true; break;
      // -k and --rm both set removeInputs, so whichever is written last wins.
      case 'k': invocation.removeInputs = false; break;
      case kRemove: invocation.removeInputs = true; break;
      case kFilesFrom: invocation.filesFrom = NonEmpty(optarg, "--files-from"); break;
      case kName: invocation.storedName = NonEmpty(optarg, "--name"); break;
      case 'T': invocation.workerCount = WorkerCountOf(optarg); break;
      // ':' is returned when an option that needs a value comes last; optopt holds that option's
      // code.
      case ':':
        throw UsageError{"Pilihan \"" + OptionAsWritten(argv[previous], optopt) + "\" memerlukan " +
                         ValueNeeded(optopt)};
      // Any other code here is '?': an unknown option, an ambiguous prefix, or a value given to an
      // option that takes none.
      default:
        throw UsageError{"Pilihan \"" + OptionAsWritten(argv[previous], optopt) + "\" " +
                         Unaccepted(argv[previous], optopt)};
    }
    // The code is appended once per use. The checks only ask whether a code appears, so repeats do
    // no harm.
    optionsGiven += static_cast<char>(letter);
  }
  // After "--", all that is left is operands.
  for (int i = optind; i < argc; ++i) operands.emplace_back(argv[i]);

  if (operands.empty()) throw UsageError{"Perintah belum diberikan"};
  invocation.command = CommandOf(operands.front());
  invocation.operands.assign(operands.begin() + 1, operands.end());
  // CommandOf runs first, so an unknown command is reported before any option conflict. The checks
  // then run in this order, and the first one that fails supplies the message.
  CheckOptionsOfCommand(invocation, optionsGiven, operands.front()[0]);
  CheckOperands(invocation);
  CheckNewFolder(invocation, optionsGiven);
  return invocation;
}

}  // namespace vkz::cli
