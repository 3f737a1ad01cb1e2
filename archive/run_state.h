#pragma once
// The compression run (Encode) and the extraction run (Decode) with the state
// they share. One run at a time; a run holds the caller's thread from start to
// end and reports every failure as a VkzError carrying the user's text, after
// closing what it opened and removing its unfinished output.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "archive/file_system.h"
#include "archive/first_pass_cache.h"
#include "archive/run_interfaces.h"
#include "archive/stored_names.h"
#include "core/huffman.h"

namespace vkz {

struct CompressionFigures;
class FastCode;
class WorkerPool;
class ReadBuffers;

class RunState {
 public:
  RunState(ProgressDisplay& display, ProcessingList& list, FileSystem& files, Clock& clock);
  RunState(const RunState&) = delete;
  RunState& operator=(const RunState&) = delete;
  ~RunState();

  // Packs every listed file, in list order, into the archive `chosenName`
  // (".vkz" appended unless it already ends so, letter case ignored),
  // consuming the list from the top. `decimalSeparator` is the user's, for the
  // statistics message.
  void Encode(const std::string& chosenName, const std::string& decimalSeparator);

  // Unpacks every listed archive, in list order, into `targetDir`, consuming
  // the list from the top.
  void Decode();

  // Set by the caller before Decode: the folder the files go into.
  std::string targetDir;

  // Threads that count, code and decode: 0 takes as many as the machine has,
  // 1 keeps all work on the caller's thread. The bits on disk, the display's
  // calls and the errors never depend on it.
  int workerCount = 0;
  // Bytes of the listed files that the first pass of a compression keeps for
  // the second, which then does not open them again (small files only, see
  // first_pass_cache.h).
  int64_t cacheBytes = kDefaultCacheBytes;
  // With the parts in flight, the whole run stays under 64 MB.
  static constexpr int64_t kDefaultCacheBytes = int64_t{40} << 20;

  // Run state, kept between runs as the window program keeps it.
  std::unique_ptr<InputFile> inStream;
  std::unique_ptr<OutputFile> outStream;
  int32_t lastFileIndex = 0;
  double startTime = 0;
  int32_t totalInput = 0;
  int32_t outputSize = 0;
  std::string nameBuffer;
  StoredNames storedNames;
  std::vector<int32_t> storedSizes;
  HuffmanState huffman;  // freqTable, codeTable, nodeList

 private:
  class ExtractedFiles;
  // What the first pass saw of a listed file, for the second to compare.
  struct FirstLook {
    FileInfo info;
    uint64_t countsDigest = 0;
  };

  // Compression. The checks come before the first busy text, so that a
  // refusal leaves the display as it was.
  void CheckBeforeCompression(const std::string& archivePath);
  void CheckListedFiles(const std::string& archivePath);
  void SetUpCompression(const std::string& archivePath);
  std::vector<FirstLook> WriteHeaderAndCount(const std::string& archivePath, WorkerPool& pool, FirstPassCache& cache,
                                             ReadBuffers& buffers);
  void DeriveCode();
  CompressionFigures CodeStatistics() const;
  void WriteCounts();
  void WritePayload(const std::vector<FirstLook>& firstLooks, WorkerPool& pool, const FirstPassCache& cache,
                    ReadBuffers& buffers);
  void FinishCompression(CompressionFigures figures, const std::string& decimalSeparator);

  // Extraction.
  void CheckListedArchives();
  void DecodeArchive(const ListEntry& entry, WorkerPool& pool);
  void DecodePayload(const std::string& archivePath, WorkerPool& pool);
  void OpenOutput(int32_t index);

  // After an error: closes what is open, removes unfinished output.
  void Close();

  // The files of the archive being extracted, put in place together once the
  // whole archive has checked out.
  std::unique_ptr<OutputGroup> extracted_;

  ProgressDisplay& display_;
  ProcessingList& list_;
  FileSystem& files_;
  Clock& clock_;
};

}  // namespace vkz
