// The main window's runs over 20,000 files of 200 to 2,000 bytes (some 22 MB),
// offscreen unless QT_QPA_PLATFORM says otherwise: compressing the listed files into one archive, and extracting
// that archive, with the window's own progress display and processing list;
// beside the same runs on a display and a list that show nothing, which is
// what the engine and the display sequence cost without the window. The
// figure to read is the time per file (1 / items_per_second). The window's
// runs paint once a screen frame at most. Then what one repaint of the window
// costs, each one painted.
// VKZ_BENCH_FILES sets another number of files, VKZ_BENCH_FILE_BYTES one size
// for every file (VKZ_BENCH_FILES=1 VKZ_BENCH_FILE_BYTES=1000000000: one
// file of 1 GB).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QMessageBox>
#include <QTest>
#include <deque>
#include <filesystem>
#include <fstream>
#include <random>

#include "archive/run_state.h"
#include "archive/total_size.h"
#include "platform/files/posix_file_system.h"
#include "platform/files/system_clock.h"
#include "support/qt/frame_clock.h"
#include "support/quiet_display.h"
#include "ui/support/modal_dialogs.h"
#include "ui/support/vorkel_application.h"
#include "ui/widgets/list_pack_entries.h"
#include "ui/windows/main_window.h"
#include "ui/windows/windows.h"

namespace {

namespace fs = std::filesystem;

struct Input {
  std::string name;
  std::string path;
  std::string sizeText;
};

// The folder the files, the archive and the extracted copies live in.
fs::path& Scratch() {
  static fs::path folder;
  return folder;
}

std::vector<Input>& Inputs() {
  static std::vector<Input> inputs;
  return inputs;
}

// Text-like bytes, so the coder has something to gain. Files of a size given
// repeat one random megabyte: the same byte counts, made in a moment.
void MakeInputs(int count, int64_t bytesEach) {
  std::string pattern = (fs::temp_directory_path() / "vkz-window-bench-XXXXXX").string();
  Scratch() = mkdtemp(pattern.data());
  fs::create_directory(Scratch() / "files");
  std::mt19937 random(20000);
  std::uniform_int_distribution<int> size(200, 2000);
  std::discrete_distribution<int> letter({20, 9, 7, 6, 6, 5, 5, 4, 4, 3, 3, 2, 2, 2, 1, 1});
  const char letters[] = " etaoinsrhldcum\n";
  for (int i = 0; i < count; ++i) {
    Input input;
    input.name = "berkas" + std::to_string(100000 + i) + ".txt";
    input.path = (Scratch() / "files" / input.name).string();
    std::string bytes(size_t(bytesEach > 0 ? std::min<int64_t>(bytesEach, 1 << 20) : size(random)), ' ');
    for (char& c : bytes) c = letters[letter(random)];
    const int64_t total = bytesEach > 0 ? bytesEach : int64_t(bytes.size());
    std::ofstream file(input.path, std::ios::binary);
    for (int64_t written = 0; written < total; written += int64_t(bytes.size()))
      file.write(bytes.data(), std::streamsize(std::min<int64_t>(int64_t(bytes.size()), total - written)));
    input.sizeText = vkz::FileSizeText(total);
    Inputs().push_back(std::move(input));
  }
}

// A list that shows nothing; its total is kept as it goes.
class QuietList : public vkz::ProcessingList {
 public:
  int Count() const override { return int(entries.size()); }
  vkz::ListEntry Entry(int index) const override { return entries[size_t(index)]; }
  void RemoveFirst() override {
    totalKb -= vkz::TotalKilobytes({entries.front().sizeText});
    entries.pop_front();
  }
  void UpdateTotalSize() override {}
  std::string TotalSizeText() const override { return vkz::KilobyteText(totalKb); }
  void Append(const vkz::ListEntry& entry) {
    entries.push_back(entry);
    totalKb += vkz::TotalKilobytes({entry.sizeText});
  }

  std::deque<vkz::ListEntry> entries;
  int32_t totalKb = 0;
};

vkz::ui::ListPackEntries& WindowList() {
  return dynamic_cast<vkz::ui::ListPackEntries&>(vkz::ui::formMain->processingList());
}

// The event loop comes back between the listing and the command, as it does
// for the user: the list shows its scroll bars before the run starts.
void ShowAsListed() { QCoreApplication::processEvents(); }

void ListInputs(vkz::ui::ListPackEntries& list) {
  std::vector<vkz::ui::ListPackEntries::NewEntry> entries;
  for (const Input& input : Inputs())
    entries.push_back({QString::fromStdString(input.name), QString::fromStdString(input.sizeText),
                       QString::fromStdString(input.path)});
  list.Append(entries);
  vkz::ui::formMain->updateTotalSize();
  ShowAsListed();
}

void ListInputs(QuietList& list) {
  for (const Input& input : Inputs()) list.Append({input.name, input.sizeText, input.path});
}

std::string ArchivePath() { return (Scratch() / "semua.vkz").string(); }

std::string FreshTarget() {
  static int made = 0;
  const fs::path target = Scratch() / ("keluar" + std::to_string(++made));
  fs::create_directory(target);
  return target.string();
}

void ListArchive(vkz::ui::ListPackEntries& list) {
  list.Append(QStringLiteral("semua.vkz"),
              QString::fromStdString(vkz::FileSizeText(int64_t(fs::file_size(ArchivePath())))),
              QString::fromStdString(ArchivePath()));
  vkz::ui::formMain->updateTotalSize();
  ShowAsListed();
}

void ListArchive(QuietList& list) { list.Append({"semua.vkz", vkz::FileSizeText(0), ArchivePath()}); }

vkz::ProgressDisplay& WindowDisplay() { return vkz::ui::formMain->progressDisplay(); }

template <typename List>
void Compress(benchmark::State& state, vkz::ProgressDisplay& display, List& list) {
  vkz::PosixFileSystem files;
  vkz::SystemClock clock;
  for (auto _ : state) {
    state.PauseTiming();
    ListInputs(list);
    state.ResumeTiming();
    vkz::RunState(display, list, files, clock).Encode(ArchivePath(), ",");
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(Inputs().size()));
}

template <typename List>
void Extract(benchmark::State& state, vkz::ProgressDisplay& display, List& list) {
  vkz::PosixFileSystem files;
  vkz::SystemClock clock;
  for (auto _ : state) {
    state.PauseTiming();
    ListArchive(list);
    vkz::RunState run(display, list, files, clock);
    run.targetDir = FreshTarget();
    state.ResumeTiming();
    run.Decode();
    // Each copy goes before the next run: copies of a large file left on a
    // memory file system slow down the runs after them.
    state.PauseTiming();
    fs::remove_all(run.targetDir);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(Inputs().size()));
}

void BM_WindowCompress(benchmark::State& state) { Compress(state, WindowDisplay(), WindowList()); }

void BM_QuietCompress(benchmark::State& state) {
  vkz::test::QuietDisplay display;
  QuietList list;
  Compress(state, display, list);
}

// After a compression, so that the archive is there.
void BM_WindowExtract(benchmark::State& state) { Extract(state, WindowDisplay(), WindowList()); }

void BM_QuietExtract(benchmark::State& state) {
  vkz::test::QuietDisplay display;
  QuietList list;
  Extract(state, display, list);
}

// One repaint as the runs ask for it, in the window: after a new step text
// alone (as each file of an extraction), and after a file of a compression
// (its step text, a bar step, its entry off the top of the list and the new
// total). The list holds as many entries as the runs' files.
std::string StepTextOf(int64_t i) { return "Menulis berkas" + std::to_string(100000 + i % Inputs().size()) + ".txt"; }

// Every repaint painted, as if a frame passed between any two.
vkz::ProgressDisplay& PaintingEveryTime() {
  vkz::ui::formMain->progressDisplay().SetClock(vkz::test::SecondPerReading());
  return WindowDisplay();
}

void BM_RepaintAfterStepText(benchmark::State& state) {
  vkz::ProgressDisplay& display = PaintingEveryTime();
  int64_t i = 0;
  for (auto _ : state) {
    display.SetStepText(StepTextOf(++i));
    display.Repaint();
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_RepaintAfterFileTakenOff(benchmark::State& state) {
  vkz::ProgressDisplay& display = PaintingEveryTime();
  vkz::ui::ListPackEntries& list = WindowList();
  display.SetMinimum(0);
  display.SetMaximum(int32_t(Inputs().size()));
  int64_t i = 0;
  for (auto _ : state) {
    if (list.Count() == 0) {
      state.PauseTiming();
      ListInputs(list);
      display.SetPosition(0);
      display.Repaint();
      state.ResumeTiming();
    }
    display.SetStepText(StepTextOf(++i));
    display.Repaint();
    display.SetPosition(display.Position() + 1);
    list.RemoveFirst();
    list.UpdateTotalSize();
  }
  while (list.Count() > 0) list.RemoveFirst();
  list.UpdateTotalSize();
  display.SetPosition(0);
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_QuietCompress)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WindowCompress)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_QuietExtract)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WindowExtract)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RepaintAfterStepText)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RepaintAfterFileTakenOff)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  vkz::ui::VorkelApplication app(argc, argv);
  vkz::ui::PrepareApplication();
  vkz::ui::CreateWindows();
  vkz::ui::ShowMainWindow();
  if (!QTest::qWaitForWindowExposed(vkz::ui::formMain)) return 1;
  // The final message of each run is closed at once.
  vkz::ui::ReplaceDialogRunner([](QDialog&) { return int(QMessageBox::Ok); });
  const QByteArray files = qgetenv("VKZ_BENCH_FILES");
  const QByteArray bytes = qgetenv("VKZ_BENCH_FILE_BYTES");
  MakeInputs(files.isEmpty() ? 20000 : files.toInt(), bytes.isEmpty() ? 0 : bytes.toLongLong());

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  vkz::ui::ReplaceDialogRunner({});
  vkz::ui::DestroyWindows();
  fs::remove_all(Scratch());
  return 0;
}
