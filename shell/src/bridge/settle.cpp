/*
 * Makes sure every call that reached a service settles exactly once. It also runs blocking work on
 * an executor, so that the work's exceptions still settle the call.
 */
#include "settle.h"

#include <mutex>

namespace sorvia::bridge {

std::pair<Respond, std::shared_ptr<Settlement>> Settlement::make(std::string command,
                                                                 std::function<void(Reply)> sink) {
  auto s = std::make_shared<Settlement>(std::move(command), std::move(sink));
  // The Respond owns the settlement: when its last copy goes, so does the settlement.
  Respond respond = [s](Reply r) { s->settle(std::move(r)); };
  return {std::move(respond), s};
}

void Settlement::settle(Reply reply) {
  // exchange lets only the first reply through, even when threads race; later replies are ignored.
  if (!settled_.exchange(true)) sink_(std::move(reply));
}

Settlement::~Settlement() {
  // Runs once the last Respond copy and the returned pointer are gone; a call that was neither
  // answered nor dropped gets this failure.
  if (!settled_ && !dropped_) sink_(Reply::fail("Command " + command_ + " ended without an answer"));
}

std::string failedCommandText(const std::string& command, const char* what) {
  return "Command " + command + " failed: " + what;
}

void answerOn(const Executor& executor, Respond respond, std::string command, std::function<Reply()> work,
              std::ostream& log) {
  // log is captured by reference, so it must outlive the job.
  executor([respond = std::move(respond), command = std::move(command), work = std::move(work), &log] {
    Reply reply;
    try {
      reply = work();
    } catch (const std::exception& e) {
      // The static mutex serializes this branch's log writes across worker threads.
      static std::mutex m;
      std::lock_guard lock(m);
      log << "sorvia: " << command << " failed on a worker: " << e.what() << std::endl;
      reply = Reply::fail(failedCommandText(command, e.what()));
    } catch (...) {
      log << "sorvia: " << command << " failed on a worker" << std::endl;
      reply = Reply::fail(failedCommandText(command, "unknown failure"));
    }
    respond(std::move(reply));
  });
}

}  // namespace sorvia::bridge
