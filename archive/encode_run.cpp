// The compression run: a first pass counts every listed file and writes the
// header, a second pass codes the files into the payload.
#include <array>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "archive/archive_header.h"
#include "archive/format.h"
#include "archive/payload_coder.h"
#include "archive/run_messages.h"
#include "archive/run_state.h"
#include "archive/run_texts.h"
#include "archive/stream_helpers.h"
#include "archive/total_size.h"
#include "core/byte_count.h"
#include "core/errors.h"

namespace vkz {
namespace {

constexpr int32_t kStepAmount = 10;

std::string ArchivePathFor(const std::string& chosenName) {
  return HasExtension(chosenName, "vkz") ? chosenName : chosenName + ".vkz";
}

void WriteInt32(ByteSink& out, int32_t value) {
  uint8_t field[4];
  StoreInt32(field, value);
  out.Write(field, sizeof field);
}

using ByteCounts = std::array<uint64_t, 256>;

// One number for a file's 256 counts, to tell the second pass's from the
// first's without keeping 2 KB for every listed file.
uint64_t DigestOf(const ByteCounts& counts) {
  uint64_t digest = 0x243F6A8885A308D3;
  for (uint64_t count : counts) {
    digest = (digest ^ count) * 0x9E3779B97F4A7C15;
    digest ^= digest >> 29;
  }
  return digest;
}

bool WithinCounts(const ByteCounts& seen, const FreqTable& counted) {
  bool within = true;
  for (int v = 0; v < 256; ++v) within &= seen[v] <= static_cast<uint64_t>(counted[v]);
  return within;
}

}  // namespace

void RunState::Encode(const std::string& chosenName, const std::string& decimalSeparator) {
  try {
    const std::string archivePath = ArchivePathFor(chosenName);
    CheckBeforeCompression(archivePath);
    SetUpCompression(archivePath);
    const std::vector<FirstLook> firstLooks = WriteHeaderAndCount(archivePath);
    DeriveCode();
    const CompressionFigures figures = CodeStatistics();
    Advance(display_, kStepAmount);
    display_.SetStepText("Menuliskan header...");
    display_.Repaint();
    WriteCounts();
    WritePayload(firstLooks);
    FinishCompression(figures, decimalSeparator);
  } catch (...) {
    Close();
    throw;
  }
}

void RunState::CheckBeforeCompression(const std::string& archivePath) {
  // An archive of no file would be unreadable: its last file index is -1.
  if (list_.Count() == 0) throw VkzError(kNothingToCompress);
  if (KilobytesOfTotalText(list_.TotalSizeText()) >= kTotalLimitKb) throw VkzError(TotalTooLargeText());
  CheckListedFiles(archivePath);
}

// Everything that would make the archive wrong or unreadable, or destroy a
// file, is refused here, before the archive exists.
void RunState::CheckListedFiles(const std::string& archivePath) {
  const FileInfo archive = files_.Stat(archivePath);
  std::unordered_map<std::string, std::string> pathOfStoredName;
  int64_t totalBytes = 0;
  for (int i = 0; i < list_.Count(); ++i) {
    const std::string path = list_.Entry(i).path;
    const FileInfo info = files_.Stat(path);
    if (info.kind == FileKind::Folder || info.kind == FileKind::Other) throw VkzError(NotRegularFileText(path));
    if (path == archivePath || SameFile(info, archive)) throw VkzError(ArchiveIsListedText(archivePath));
    // The reader refuses an archive holding such a name, and of two files of
    // one name it would keep only the last.
    const std::string storedName = ToShortString(BareFileName(path));
    if (!IsSafeStoredName(storedName)) throw VkzError(UnstorableNameText(path));
    const auto [earlier, isNew] = pathOfStoredName.emplace(storedName, path);
    if (!isNew) throw VkzError(SameStoredNameText(earlier->second, path));
    // A missing file is reported when the first pass tries to open it.
    if (info.kind == FileKind::Regular) totalBytes += info.size;
  }
  if ((totalBytes + 1023) / 1024 >= kTotalLimitKb) throw VkzError(TotalTooLargeText());
  files_.CheckReplaceable(archivePath);
}

void RunState::SetUpCompression(const std::string& archivePath) {
  display_.SetStepText("Inisialisasi...");
  nameBuffer = ToShortString(BareFileName(archivePath));
  display_.SetStateText("Sedang memampatkan... Arsip hasil:  " + nameBuffer);
  const int64_t totalKb = KilobytesOfTotalText(list_.TotalSizeText());
  display_.SetMinimum(0);
  display_.SetPosition(display_.Minimum());
  display_.SetMaximum(static_cast<int32_t>(totalKb * 1024 * 2 + 50));

  startTime = clock_.TimeOfDay();
  totalInput = 0;
  outputSize = 0;
  display_.Repaint();
  InitList(huffman.nodeList);
  huffman.ResetTables();
  Advance(display_, kStepAmount);
  display_.SetStepText("Mencatat jumlah file...");
  display_.Repaint();
}

std::vector<RunState::FirstLook> RunState::WriteHeaderAndCount(const std::string& archivePath) {
  lastFileIndex = CheckedAdd32(list_.Count(), -1);
  outStream = files_.Create(archivePath);
  WriteInt32(*outStream, lastFileIndex);
  Advance(display_, kStepAmount);

  std::vector<FirstLook> firstLooks;
  for (int i = 0; i <= lastFileIndex; ++i) {
    const ListEntry entry = list_.Entry(i);
    inStream = files_.OpenRead(entry.path);
    const FileInfo opened = inStream->Info();
    const FreqTable before = huffman.freqTable;
    MeteredSource counted(*inStream);
    huffman.CountFrequencies(counted, display_);
    display_.SetStepText("Membaca arsip:    " + entry.name + " ...");
    display_.Repaint();
    // The header must hold exactly the bytes that were counted.
    if (counted.BytesRead() != static_cast<uint64_t>(opened.size) || !Unchanged(opened, inStream->Info()))
      throw VkzError(FileChangedText(entry.path));
    ByteCounts fileCounts{};
    for (int v = 0; v < 256; ++v) fileCounts[v] = static_cast<uint64_t>(huffman.freqTable[v] - before[v]);
    firstLooks.push_back({opened, DigestOf(fileCounts)});

    nameBuffer = ToShortString(BareFileName(entry.path));
    const NameBlock block = MakeNameBlock(nameBuffer);
    outStream->Write(block.data(), block.size());
    const int32_t size = CheckedAdd32(opened.size, 0);
    WriteInt32(*outStream, size);
    totalInput = CheckedAdd32(totalInput, size);
    inStream.reset();
  }
  return firstLooks;
}

void RunState::DeriveCode() {
  huffman.FillList();
  Advance(display_, kStepAmount);
  display_.SetStepText("Membentuk pohon huffman...");
  display_.Repaint();
  huffman.BuildTree();
  Advance(display_, kStepAmount);
  display_.SetStepText("Menurunkan kode...");
  display_.Repaint();
  if (huffman.Root() != nullptr && !IsLeaf(huffman.Root())) nameBuffer.clear();
  huffman.AssignCodes();
}

CompressionFigures RunState::CodeStatistics() const {
  CompressionFigures figures;
  if (totalInput == 0) return figures;
  for (int v = 0; v < 256; ++v) {
    const double p = static_cast<double>(huffman.freqTable[v]) / totalInput;
    figures.averageBits += p * static_cast<double>(huffman.codeTable[v].size());
    if (huffman.freqTable[v] > 0) {
      const long double q = static_cast<long double>(huffman.freqTable[v]) / totalInput;
      figures.entropy += -(q * std::log(q)) / std::log(2.0L);
    }
  }
  return figures;
}

void RunState::WriteCounts() {
  uint8_t table[kCountTableSize];
  for (int v = 0; v < 256; ++v) StoreInt32(table + 4 * v, huffman.freqTable[v]);
  outStream->Write(table, sizeof table);
}

// Every file is read again and must be what the first pass counted: the
// header and the code were made from those counts. Each block is counted
// before it is coded, so a byte value the first pass never saw, whose code is
// empty, is refused instead of coded as nothing.
void RunState::WritePayload(const std::vector<FirstLook>& firstLooks) {
  PayloadWriter writer(huffman.codeTable, *outStream);
  std::vector<uint8_t> buffer(kBlockSize);
  ByteCounts seen{};
  for (size_t i = 0; list_.Count() > 0; ++i) {
    const ListEntry entry = list_.Entry(0);
    inStream = files_.OpenRead(entry.path);
    display_.SetStepText("Menulis kode huffman untuk arsip:    " + entry.name + " ...");
    display_.Repaint();
    const FirstLook& first = firstLooks.at(i);
    if (!Unchanged(inStream->Info(), first.info)) throw VkzError(FileChangedText(entry.path));
    const ByteCounts seenBefore = seen;
    uint64_t read = 0;
    size_t n = inStream->Read(buffer.data(), kBlockSize);
    Advance(display_, static_cast<int64_t>(n));
    while (n > 0) {
      read += n;
      CountBytes(buffer.data(), n, seen.data());
      if (read > static_cast<uint64_t>(first.info.size) || !WithinCounts(seen, huffman.freqTable))
        throw VkzError(FileChangedText(entry.path));
      writer.Encode(buffer.data(), n);
      n = inStream->Read(buffer.data(), kBlockSize);
      Advance(display_, static_cast<int64_t>(n));
    }
    ByteCounts fileCounts;
    for (int v = 0; v < 256; ++v) fileCounts[v] = seen[v] - seenBefore[v];
    if (read != static_cast<uint64_t>(first.info.size) || DigestOf(fileCounts) != first.countsDigest ||
        !Unchanged(inStream->Info(), first.info))
      throw VkzError(FileChangedText(entry.path));
    inStream.reset();
    list_.RemoveFirst();
    list_.UpdateTotalSize();
  }
  writer.Finish();
  outputSize = CheckedAdd32(outStream->Size(), 0);
  outStream->Commit();
  outStream.reset();
}

void RunState::FinishCompression(CompressionFigures figures, const std::string& decimalSeparator) {
  display_.SetStepText("Pemampatan selesai");
  display_.Repaint();
  figures.ratio = totalInput > 0 ? static_cast<double>(outputSize) / totalInput * 100 : 0;
  figures.totalInput = totalInput;
  figures.outputSize = outputSize;
  huffman.ReleaseTree();
  display_.SetPosition(display_.Maximum());
  figures.timeText = CompressionTimeText(ElapsedMilliseconds(startTime, clock_.TimeOfDay()));
  display_.SetStepText("         ");
  display_.SetStateText("Siap digunakan");
  display_.EnableMainWindow();
  display_.ShowMessage(StatisticsMessage(figures, decimalSeparator));
  display_.SetMinimum(0);
  display_.SetPosition(display_.Minimum());
}

}  // namespace vkz
