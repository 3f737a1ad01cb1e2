// The processing list at 100,000 entries: the add command taking every row
// of a folder of 100,000 files from the folder list, and the commands that
// walk the list (remove, the extract command's prune, the total). Offscreen.
#include "bench/browser/big_folder.h"
#include "platform/shell/shell_folder.h"
#include "ui/browser/t_shell_list_view.h"
#include "ui/widgets/list_pack_entries.h"
#include "ui/widgets/list_pack_model.h"
#include "ui/widgets/list_pack_view.h"
#include "ui/windows/add_selected_files.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QItemSelection>
#include <QLabel>
#include <memory>

namespace {

// The number of entries in every fill, and of files in the folder listed for the add.
constexpr int kRows = 100000;

// listPack and its status-bar field, as the main window has them.
struct ProcessingList {
  // entries is declared after listPack, rows and total, so all three are constructed before its
  // constructor receives them.
  ProcessingList() : rows(new vkz::ui::ListPackModel(&listPack)), entries(&listPack, rows, &total) {
    listPack.setModel(rows);
  }
  vkz::ui::ListPackView listPack;
  vkz::ui::ListPackModel* rows;
  QLabel total;
  vkz::ui::ListPackEntries entries;

  // Entries alternate: even i ends in .vkz and odd i ends in .txt. Each has the size text "1.234
  // KB" and a path under /data/, and all are appended in one call.
  void fill(int rows) {
    std::vector<vkz::ui::ListPackEntries::NewEntry> added;
    for (int i = 0; i < rows; ++i) {
      const QString name =
          QStringLiteral("file%1.%2").arg(i).arg(i % 2 ? QStringLiteral("txt") : QStringLiteral("vkz"));
      added.push_back({name, QStringLiteral("1.234 KB"), QStringLiteral("/data/") + name});
    }
    entries.Append(added);
  }
  // Every other entry, so the selection is as broken up as it can be.
  void selectEveryOther() {
    QItemSelection selection;
    const QAbstractItemModel* model = listPack.model();
    // Rows 0, 2, 4 and so on, each a one-row range over columns 0 to 2: 50,000 ranges for 100,000
    // entries.
    for (int row = 0; row < entries.Count(); row += 2) {
      selection.append(QItemSelectionRange(model->index(row, 0), model->index(row, 2)));
    }
    listPack.selectionModel()->select(selection, QItemSelectionModel::Select);
  }
};

void BM_AddEverySelectedRow(benchmark::State& state) {
  vkz::browser::TShellListView list;
  // The folder is listed once, outside the loop, so only the add and the total are timed.
  list.showFolder(vkz::shell::IdListFromPath(vkz::bench::BigFolder(kRows, 0)));
  for (auto _ : state) {
    state.PauseTiming();
    auto processing = std::make_unique<ProcessingList>();
    // Selecting again with timing paused means every iteration adds from a full selection.
    list.selectAll();
    state.ResumeTiming();

    vkz::ui::AddSelectedFiles(list, processing->entries);
    processing->entries.UpdateTotalSize();

    state.PauseTiming();
    state.counters["entries"] = processing->entries.Count();
    // Tearing down the 100,000 entries happens with timing paused, so it is not counted.
    processing.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_AddEverySelectedRow)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RemoveEveryOtherEntry(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto processing = std::make_unique<ProcessingList>();
    processing->fill(kRows);
    processing->selectEveryOther();
    state.ResumeTiming();

    // Half the rows go, in 50,000 scattered ranges, so "left" should read 50,000.
    processing->entries.RemoveSelected();
    processing->entries.UpdateTotalSize();

    state.PauseTiming();
    state.counters["left"] = processing->entries.Count();
    processing.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_RemoveEveryOtherEntry)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PruneEveryOtherEntry(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto processing = std::make_unique<ProcessingList>();
    processing->fill(kRows);
    state.ResumeTiming();

    // Only the even-indexed names end in .vkz, so 50,000 entries remain.
    processing->entries.KeepOnly([](const QString& name) { return name.endsWith(QLatin1String(".vkz")); });
    processing->entries.UpdateTotalSize();

    state.PauseTiming();
    state.counters["left"] = processing->entries.Count();
    processing.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PruneEveryOtherEntry)->Unit(benchmark::kMillisecond)->Iterations(3);

// The list is built once and each iteration recomputes the same total: 100,000 texts of 1234 KB
// give 123,400,000, which fits in 32 bits.
void BM_TotalOf100kEntries(benchmark::State& state) {
  ProcessingList processing;
  processing.fill(kRows);
  for (auto _ : state) processing.entries.UpdateTotalSize();
}
BENCHMARK(BM_TotalOf100kEntries)->Unit(benchmark::kMillisecond);

}  // namespace
