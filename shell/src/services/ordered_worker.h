#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "bridge/call.h"

namespace sorvia {

// One thread of its own that runs its jobs in the order given, so that a later write or delete of the same
// file always lands last, and that the exit can wait for (`finish`) without waiting on anyone else's work.
class OrderedWorker {
 public:
  OrderedWorker();
  // Runs what it was given, then stops.
  ~OrderedWorker();
  OrderedWorker(const OrderedWorker&) = delete;
  OrderedWorker& operator=(const OrderedWorker&) = delete;

  void post(std::function<void()> job);
  // Returns once every job given before the call has run.
  void finish();
  bridge::Executor executor();

 private:
  void loop();

  std::mutex m_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::function<void()>> jobs_;
  bool running_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace sorvia
