// Listing a folder of 100,000 files: the time until the list has drawn its
// first rows, and the heap the listed folder holds. Runs offscreen.
#include "bench/browser/big_folder.h"
#include "platform/shell/shell_folder.h"
#include "ui/browser/t_shell_list_view.h"

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <QApplication>
#include <QPixmap>

namespace {

constexpr int kFileCount = 100000;

double HeapInUseMB() { return double(mallinfo2().uordblks) / (1024.0 * 1024.0); }

void BM_ListFolderOf100kFiles(benchmark::State& state) {
  const vkz::shell::ItemIdList id = vkz::shell::IdListFromPath(vkz::bench::BigFolder(kFileCount, 100));
  double heldMB = 0;
  int rows = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto list = std::make_unique<vkz::browser::TShellListView>();
    list->resize(449, 249);
    list->show();
    QCoreApplication::processEvents();
    const double before = HeapInUseMB();
    state.ResumeTiming();

    list->showFolder(id);
    benchmark::DoNotOptimize(list->grab());  // draws the first rows

    state.PauseTiming();
    heldMB = HeapInUseMB() - before;
    rows = list->itemCount();
    list.reset();
    state.ResumeTiming();
  }
  state.counters["rows"] = rows;
  state.counters["held_MB"] = heldMB;
}
BENCHMARK(BM_ListFolderOf100kFiles)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
