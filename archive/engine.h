#pragma once
// The compression and extraction runs as an engine that both front ends
// drive: a typed request in, typed events out, on the calling thread and in
// the order the work is done. The engine shows nothing itself; the window
// turns its events into the progress display (literal_display.h), the
// command-line tool into its own lines.
#include <cstdint>
#include <memory>
#include <string>

#include "archive/archive_header.h"
#include "archive/file_system.h"
#include "archive/pack_inputs.h"
#include "core/tuning.h"

namespace vkz {

// ---------------------------------------------------------------- compression

struct CompressionRequest {
  PackInputs inputs;
  // The archive: created at `archivePath`, or written to `stream` when given
  // (`archivePath` then only names it in messages).
  std::string archivePath;
  std::unique_ptr<OutputFile> stream;
  // Threads that count, code and decode: 0 takes as many as the machine has,
  // 1 keeps all work on the caller's thread. The bits never depend on it.
  int workers = 0;
  // Bytes of small inputs the first pass keeps for the second.
  int64_t cacheBytes = tuning::kKeptBytes;
};

struct CompressionOutcome {
  int64_t milliseconds = 0;
  int32_t totalInput = 0;
  int32_t outputSize = 0;
  double ratio = 0;  // output in percent of input; 0 for no input
  double averageBits = 0;
  long double entropy = 0;
};

// The steps of a compression that read nothing, in their order.
enum class CompressionStep { CountingFiles, ArchiveCreated, BuildingTree, DerivingCode, WritingCounts, Done };

class CompressionObserver {
 public:
  virtual ~CompressionObserver() = default;
  // Every check passed; nothing is written yet.
  virtual void Started(const std::string& /*archivePath*/, int64_t /*totalBytes*/) {}
  virtual void Step(CompressionStep) {}
  // A read of input `index` in pass 1 or 2: `bytes` may be 0, the read that
  // found the end of the input.
  virtual void InputRead(int /*pass*/, int32_t /*index*/, uint64_t /*bytes*/) {}
  // Pass 1: the input was read whole and counted.
  virtual void InputCounted(int32_t /*index*/) {}
  // Pass 2: the input was opened (or found unchanged, when kept) for coding.
  virtual void InputStarted(int32_t /*index*/) {}
  // Pass 2: every byte of the input is in the payload. Comes in input order,
  // possibly well after the input's reads.
  virtual void InputCoded(int32_t /*index*/) {}
  // Pass 2 stopped on an error at input `index`, of which the first `bytes`
  // had been read (all that was read, when more than was).
  virtual void Stopped(int32_t /*index*/, uint64_t /*bytes*/) {}
  virtual void Finished(const CompressionOutcome&) {}
};

// Refuses before anything is written what would make a wrong or unreadable
// archive or destroy a file; then writes the archive, all or nothing.
CompressionOutcome Compress(CompressionRequest& request, FileSystem& files, Clock& clock,
                            CompressionObserver& observer);

// ----------------------------------------------------------------- extraction

struct ExtractionRequest {
  // The archive: opened at `archivePath`, or read from `stream` when given.
  std::string archivePath;
  std::unique_ptr<InputFile> stream;
  // The stored files go into `targetDir`, or to `outputs` when given (the
  // command line's standard output, which picks the names it wants).
  std::string targetDir;
  std::unique_ptr<OutputGroup> outputs;
  int workers = 0;
};

enum class ExtractionStep { HeaderBegins, BuildingTree, TreeFilled, TreeBuilt, Done };

class ExtractionObserver {
 public:
  virtual ~ExtractionObserver() = default;
  virtual void Opened(const std::string& /*archivePath*/, int64_t /*archiveSize*/) {}
  virtual void Step(ExtractionStep) {}
  // Header bytes read: each name block, each size, the count table.
  virtual void HeaderBytes(int64_t /*bytes*/) {}
  // The header stays as it is until the run ends.
  virtual void HeaderRead(const ArchiveHeader&, int64_t /*payloadBytes*/) {}
  // Payload bytes read, as the reader reads them.
  virtual void PayloadRead(uint64_t /*bytes*/) {}
  // Stored file `index` begins; its first code bit is `bit` bits into the
  // payload (the files before it hold exactly `bit` code bits). Asked for
  // only by an observer that WantsCodeBits(): counting them costs a table
  // look-up per byte.
  virtual bool WantsCodeBits() const { return false; }
  virtual void FileBegins(int32_t /*index*/, uint64_t /*bit*/) {}
  virtual void FileDecoded(int32_t /*index*/) {}
  // Every stored file is decoded and checked; the payload read to its end.
  virtual void PayloadDone() {}
  // The files are in place.
  virtual void Committed() {}
};

void Extract(ExtractionRequest& request, FileSystem& files, ExtractionObserver& observer);

}  // namespace vkz
