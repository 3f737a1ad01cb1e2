/*
 * Runs tasks on a pool of threads, with the calling thread counted as one worker. The threads
 * start with the first Submit. A task moves from Idle to Queued, then Running, then Done, all
 * under one mutex. Wait sets it back to Idle and rethrows what it threw. Run itself always
 * executes with the lock released.
 */
#include "core/worker_pool.h"

#include <algorithm>
#include <system_error>

namespace vkz {
namespace {

// Past this many, the calling thread's reading and writing is what limits a
// run on any machine.
constexpr int kDefaultMostWorkers = tuning::kDefaultMostWorkers;

}  // namespace

int WorkersFor(int requested) {
  if (requested <= 0) {
    // hardware_concurrency may report 0, which the clamp turns into 1.
    const int processors = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(processors, 1, kDefaultMostWorkers);
  }
  return std::min(requested, WorkerPool::kMaxWorkers);
}

WorkerPool::WorkerPool(int workers) : workers_(std::clamp(workers, 1, kMaxWorkers)) {}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard<std::mutex> guard(mutex_);
    // Set under the lock so a waiting worker cannot miss it; workers then return even if tasks are
    // still queued.
    stopping_ = true;
  }
  queued_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void WorkerPool::StartThreads() {
  while (static_cast<int>(threads_.size()) < workers_ - 1) {
    try {
      threads_.emplace_back([this] { Work(); });
    } catch (const std::system_error&) {
      // When a thread cannot be created, the count shrinks to the threads that exist, which also
      // ends the loop.
      workers_ = static_cast<int>(threads_.size()) + 1;  // the calling thread does the rest
    }
  }
}

void WorkerPool::Submit(Task& task) {
  // With one worker no thread starts, and every task runs inside Wait.
  if (threads_.empty() && workers_ > 1) StartThreads();
  {
    std::lock_guard<std::mutex> guard(mutex_);
    task.state_ = Task::State::Queued;
    task.error_ = nullptr;
    queue_.push_back(&task);
  }
  // With no threads there is no one to wake; Wait runs the task itself.
  if (!threads_.empty()) queued_.notify_one();
}

bool WorkerPool::RunQueued(std::unique_lock<std::mutex>& lock) {
  if (queue_.empty()) return false;
  Task* task = queue_.front();
  queue_.pop_front();
  task->state_ = Task::State::Running;
  lock.unlock();
  std::exception_ptr error;
  try {
    task->Run();
  } catch (...) {
    error = std::current_exception();
  }
  lock.lock();
  task->error_ = error;
  task->state_ = Task::State::Done;
  // Notifies all, because Wait and Withdraw may both be waiting, each for a different task.
  finished_.notify_all();
  return true;
}

void WorkerPool::Work() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    queued_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (stopping_) return;
    RunQueued(lock);
  }
}

void WorkerPool::Wait(Task& task) {
  std::exception_ptr error;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    while (task.state_ != Task::State::Done) {
      // While its task is unfinished, the caller runs queued tasks, its own or others', and sleeps
      // only when the queue is empty.
      if (!RunQueued(lock)) finished_.wait(lock);
    }
    task.state_ = Task::State::Idle;
    // Swapping out the error leaves the task clean for its next Submit.
    std::swap(error, task.error_);
  }
  if (error) std::rethrow_exception(error);
}

void WorkerPool::Withdraw(Task& task) noexcept {
  std::unique_lock<std::mutex> lock(mutex_);
  if (task.state_ == Task::State::Queued) {
    queue_.erase(std::find(queue_.begin(), queue_.end(), &task));
  } else {
    // A task that is not queued is Running, Done or already Idle; only Running needs a wait.
    finished_.wait(lock, [&] { return task.state_ != Task::State::Running; });
  }
  task.state_ = Task::State::Idle;
  task.error_ = nullptr;
}

}  // namespace vkz
