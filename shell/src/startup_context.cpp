/*
 * Builds the start-up context, which fails unless the configuration builds and the asset table
 * holds /index.html. It can also run that build on a thread of its own with a chosen stack size. A
 * job on the caller's stack carries the inputs to that thread and brings back either a result or
 * an error text.
 */
#include "startup_context.h"

#include <glib.h>
#include <pthread.h>

#include <cstring>
#include <exception>
#include <optional>
#include <stdexcept>

#include "runtime/fatal.h"

namespace sorvia {

namespace {

constexpr const char* kContextThreadName = "gen-app-context";

// Lives on the caller's stack and is read only after the thread is joined, so its pointers and
// result stay valid for the whole build.
struct ThreadJob {
  const assets::AssetTableDescriptor* descriptor;
  const ContextBuilder* build;
  std::optional<StartupContext> result;
  std::string error;
};

// Catches every exception so none leaves the thread; an empty result with `error` set is how a
// failure reaches the caller.
void* runJob(void* arg) {
  auto* job = static_cast<ThreadJob*>(arg);
  pthread_setname_np(pthread_self(), kContextThreadName);
  try {
    job->result = (*job->build)(*job->descriptor);
  } catch (const std::exception& e) {
    job->error = e.what();
  } catch (...) {
    job->error = "unknown failure";
  }
  return nullptr;
}

}  // namespace

std::string userDataFolder() {
  return std::string(g_get_user_data_dir()) + "/" + std::string(config::kIdentifier);
}

StartupContext buildStartupContext(const assets::AssetTableDescriptor& descriptor) {
  auto built = config::buildConfiguration();
  if (!built.configuration) throw std::runtime_error(std::string(built.error));
  auto table = std::make_unique<assets::AssetTable>(descriptor);
  if (!table->contains("/index.html")) throw std::runtime_error("the page table has no /index.html");
  return StartupContext{*built.configuration, std::move(table)};
}

StartupContext buildStartupContextOnThread(const assets::AssetTableDescriptor& descriptor,
                                           std::size_t stackBytes, const ContextBuilder& build) {
  ThreadJob job{&descriptor, &build, std::nullopt, {}};
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  int rc = pthread_attr_setstacksize(&attr, stackBytes);
  pthread_t thread{};
  // When setstacksize fails (for example for a size below the system minimum), pthread_create is
  // skipped and that error code goes into the fatal text.
  if (rc == 0) rc = pthread_create(&thread, &attr, runJob, &job);
  pthread_attr_destroy(&attr);
  if (rc != 0) fatal("main", std::string("unable to create thread with 8MiB stack: ") + std::strerror(rc));
  pthread_join(thread, nullptr);
  // An empty result means the builder threw, and `error` holds its message.
  if (!job.result) {
    fatal(kContextThreadName, job.error + "\nthe generated application context failed during its creation");
  }
  return std::move(*job.result);
}

}  // namespace sorvia
