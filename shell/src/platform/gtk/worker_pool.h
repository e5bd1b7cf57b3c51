#pragma once

#include <functional>

#include "bridge/call.h"

namespace sorvia::platform {

// The asynchronous worker pool, created on first use; sized by SORVIA_WORKER_THREADS (an integer >= 1),
// else the number of hardware threads.
bridge::Executor workerPool();
// One worker that runs its jobs in the order given.
bridge::Executor serialWorker();
// Runs `job` on the main loop: at once when called there, else queued from any thread.
void onMainThread(std::function<void()> job);

unsigned workerCountFrom(const char* value, unsigned hardwareThreads);

}  // namespace sorvia::platform
