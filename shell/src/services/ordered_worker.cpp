/*
 * Runs posted jobs one at a time on a single thread, in the order they were posted. `finish` waits
 * until the queue is empty and no job is running, and the destructor lets the queue drain before
 * joining.
 */
#include "ordered_worker.h"

#include <cstdio>
#include <exception>

namespace sorvia {

OrderedWorker::OrderedWorker() : thread_([this] { loop(); }) {}

OrderedWorker::~OrderedWorker() {
  {
    std::lock_guard lock(m_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void OrderedWorker::post(std::function<void()> job) {
  {
    std::lock_guard lock(m_);
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void OrderedWorker::finish() {
  std::unique_lock lock(m_);
  idle_.wait(lock, [this] { return jobs_.empty() && !running_; });
}

bridge::Executor OrderedWorker::executor() {
  return [this](std::function<void()> job) { post(std::move(job)); };
}

void OrderedWorker::loop() {
  std::unique_lock lock(m_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    // The queue can be empty here only when stopping, so every job posted before destruction still
    // runs.
    if (jobs_.empty()) return;
    auto job = std::move(jobs_.front());
    jobs_.pop_front();
    running_ = true;
    // Unlocked while the job runs, so `post` and `finish` callers are not blocked by it.
    lock.unlock();
    try {
      job();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "sorvia: a service job failed: %s\n", e.what());
    }
    lock.lock();
    running_ = false;
    if (jobs_.empty()) idle_.notify_all();
  }
}

}  // namespace sorvia
