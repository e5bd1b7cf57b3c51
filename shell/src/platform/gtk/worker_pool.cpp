/*
 * Runs closures on GLib thread pools. executorFor wraps a pool getter in an executor that moves
 * each job to the heap and pushes it, and runJob takes ownership back, runs the job and deletes
 * it. The shared pool and the one-thread serial pool are each built once, on first use.
 * onMainThread hands a job to the default main context instead.
 */
#include "worker_pool.h"

#include <glib.h>

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

namespace sorvia::platform {

namespace {

using Job = std::function<void()>;

void runJob(gpointer data, gpointer) {
  // Ownership returns here, so the job is deleted even when it throws.
  std::unique_ptr<Job> job(static_cast<Job*>(data));
  try {
    (*job)();
  } catch (const std::exception& e) {
    g_printerr("sorvia: a service job failed: %s\n", e.what());
  }
}

GThreadPool* makePool(int threads) {
  GError* error = nullptr;
  GThreadPool* pool = g_thread_pool_new(runJob, nullptr, threads, threads == 1, &error);
  if (!pool) {
    g_printerr("sorvia: cannot start the worker pool: %s\n", error ? error->message : "unknown");
    // Without its pool no job could run, so start-up ends here.
    std::abort();
  }
  return pool;
}

bridge::Executor executorFor(GThreadPool* (*get)()) {
  return [get](Job job) { g_thread_pool_push(get(), new Job(std::move(job)), nullptr); };
}

GThreadPool* sharedPool() {
  static std::once_flag once;
  static GThreadPool* pool = nullptr;
  std::call_once(once, [] {
    pool = makePool(static_cast<int>(
        workerCountFrom(std::getenv("SORVIA_WORKER_THREADS"), std::thread::hardware_concurrency())));
  });
  return pool;
}

GThreadPool* serialPool() {
  static std::once_flag once;
  static GThreadPool* pool = nullptr;
  std::call_once(once, [] { pool = makePool(1); });
  return pool;
}

}  // namespace

// Example: "4" gives 4, while "0", "", "4x" or an absent value give the hardware count, or 1 when
// that count is 0.
unsigned workerCountFrom(const char* value, unsigned hardwareThreads) {
  const unsigned fallback = hardwareThreads > 0 ? hardwareThreads : 1;
  if (!value) return fallback;
  unsigned n = 0;
  const char* end = value + std::strlen(value);
  auto [ptr, ec] = std::from_chars(value, end, n);
  return ec == std::errc() && ptr == end && n >= 1 ? n : fallback;
}

bridge::Executor workerPool() { return executorFor(sharedPool); }
bridge::Executor serialWorker() { return executorFor(serialPool); }

void onMainThread(std::function<void()> job) {
  g_main_context_invoke_full(
      nullptr, G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        (*static_cast<Job*>(data))();
        return G_SOURCE_REMOVE;
      },
      new Job(std::move(job)), [](gpointer data) { delete static_cast<Job*>(data); });
}

}  // namespace sorvia::platform
