// What a task throws surfaces where it is waited for; a task taken back
// before it started never runs.
#include "core/worker_pool.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/errors.h"

namespace vkz::test {
namespace {

class Job : public Task {
 public:
  explicit Job(std::function<void()> body) : body_(std::move(body)) {}

 protected:
  void Run() override { body_(); }

 private:
  std::function<void()> body_;
};

TEST(WorkerPool, WhatATaskThrowsSurfacesOnTheWaitingThread) {
  for (int workers : {1, 3}) {
    WorkerPool pool(workers);
    int ran = 0;
    Job failing([] { throw VkzError("Stream read error"); });
    Job counting([&] { ++ran; });
    pool.Submit(failing);
    pool.Submit(counting);
    std::string error;
    try {
      pool.Wait(failing);
    } catch (const VkzError& thrown) {
      error = thrown.what();
    }
    EXPECT_EQ(error, "Stream read error") << workers;
    pool.Wait(counting);
    EXPECT_EQ(ran, 1) << workers;
    // Idle again, and taken up again.
    pool.Submit(counting);
    pool.Wait(counting);
    EXPECT_EQ(ran, 2) << workers;
  }
}

TEST(WorkerPool, ATaskTakenBackBeforeItStartedNeverRuns) {
  WorkerPool pool(1);  // nothing runs until waited for
  bool ran = false;
  Job job([&] { ran = true; });
  pool.Submit(job);
  pool.Withdraw(job);
  Job other([] {});
  pool.Submit(other);
  pool.Wait(other);
  EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace vkz::test
