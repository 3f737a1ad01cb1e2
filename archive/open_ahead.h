#pragma once
// Opens a pass's inputs on the run's workers, a few files ahead of the
// calling thread, which reads them in order. Over thousands of small files
// the opening (the path walked, the file looked at) costs the calling thread
// about as much as the reading, while the workers, which only count and
// code, wait for it; done ahead, in batches queued with the parts, it fills
// their waits, and the pool still keeps no more threads busy than it has.
//
// Nothing changes but the thread and the moment: a file is opened exactly
// as the calling thread would open it, and an error found in opening it is
// raised only when the calling thread takes that file, so that the run stops
// where, and as, it would have stopped.
#include <array>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>

#include "archive/file_system.h"
#include "core/worker_pool.h"

namespace vkz {

class OpenAhead {
 public:
  // What was prepared for one input: an open file, or a look at it, or the
  // error either met; or nothing, for the calling thread to do itself.
  struct Prepared {
    std::unique_ptr<InputFile> file;
    FileInfo info;
    std::exception_ptr error;
  };
  // Runs on any thread of the pool, for one input at a time; what it throws
  // is kept for Take.
  using Prepare = std::function<void(size_t input, Prepared& prepared)>;

  // Inputs a batch prepares, and batches in flight: at most their product
  // of files is held open ahead.
  static constexpr size_t kBatch = 16;
  static constexpr size_t kBatchesAhead = 3;

  OpenAhead(size_t inputs, Prepare prepare, WorkerPool& pool);
  ~OpenAhead();
  OpenAhead(const OpenAhead&) = delete;
  OpenAhead& operator=(const OpenAhead&) = delete;

  // What was prepared for `input`, rethrowing the error met. Inputs are
  // taken in order, each once.
  Prepared Take(size_t input);

 private:
  class Batch : public Task {
   public:
    const Prepare* prepare = nullptr;
    size_t first = 0;
    size_t count = 0;
    std::array<Prepared, kBatch> prepared;

   protected:
    void Run() override;
  };

  void Submit(size_t batch);

  const size_t inputs_;
  const Prepare prepare_;
  WorkerPool& pool_;
  std::unique_ptr<Batch[]> batches_;
};

}  // namespace vkz
