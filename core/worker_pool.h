#pragma once
// Threads that take the coding work off the calling thread. The work comes in
// large parts (hundreds of KB each): a hand-over costs a wake-up, and a part
// must be worth more than that on a busy machine. The calling thread keeps
// the reading, the writing and everything the user sees; while it waits for a
// part it runs queued parts itself, so that a pool of N workers keeps N
// threads busy, the calling thread among them, and never more.
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "core/tuning.h"

namespace vkz {

class WorkerPool;

// A piece of work that is queued, run once and waited for, then may be
// queued again.
class Task {
 public:
  Task() = default;
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  virtual ~Task() = default;

 protected:
  virtual void Run() = 0;

 private:
  friend class WorkerPool;
  enum class State { Idle, Queued, Running, Done };
  State state_ = State::Idle;
  std::exception_ptr error_;
};

class WorkerPool {
 public:
  // The most workers a run uses: the calling thread's reading and writing
  // bound what more threads could add, and every part in flight costs memory.
  static constexpr int kMaxWorkers = tuning::kMostWorkers;

  // `workers` threads work in all, the calling thread counted (at least 1,
  // at most kMaxWorkers); 1 runs every task on the calling thread when it
  // is waited for. Threads start with the first task.
  explicit WorkerPool(int workers);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  int Workers() const { return workers_; }

  // Queues an idle task.
  void Submit(Task& task);
  // Returns once `task` has run, after running queued tasks meanwhile, and
  // rethrows what the task threw. The task is idle again afterwards.
  void Wait(Task& task);
  // Takes back a task that has not started, or waits for it to end; the
  // task is idle afterwards and what it threw is dropped.
  void Withdraw(Task& task) noexcept;

 private:
  void StartThreads();
  void Work();
  // Runs the oldest queued task with the lock released; false when none waits.
  bool RunQueued(std::unique_lock<std::mutex>& lock);

  int workers_;
  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable queued_;    // a task came, or the pool stops
  std::condition_variable finished_;  // a task ended
  std::deque<Task*> queue_;
  bool stopping_ = false;
};

// Workers for a run that asks for `requested`: 0 takes one per processor of
// the machine, up to what helps; the result is within 1..kMaxWorkers.
int WorkersFor(int requested);

}  // namespace vkz
