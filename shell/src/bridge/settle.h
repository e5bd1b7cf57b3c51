#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "call.h"

namespace sorvia::bridge {

// A Respond that passes at most one reply to `sink`. When every copy of it is gone without a reply and the
// call was not dropped on purpose (see `Settlement::drop`), `sink` receives an error instead, so a call
// that reached a service always settles.
class Settlement {
 public:
  static std::pair<Respond, std::shared_ptr<Settlement>> make(std::string command,
                                                              std::function<void(Reply)> sink);
  // The call is deliberately left unanswered (a wrong invoke key).
  void drop() { dropped_ = true; }
  ~Settlement();

  Settlement(std::string command, std::function<void(Reply)> sink)
      : command_(std::move(command)), sink_(std::move(sink)) {}
  void settle(Reply reply);

 private:
  std::string command_;
  std::function<void(Reply)> sink_;
  std::atomic<bool> settled_{false};
  std::atomic<bool> dropped_{false};
};

// Runs `work` on `executor` and answers with what it returns. An exception becomes an error reply and a
// line on `log` (never the call's arguments), so a failing job still answers its call.
void answerOn(const Executor& executor, Respond respond, std::string command, std::function<Reply()> work,
              std::ostream& log);

// The text a call receives when its command threw.
std::string failedCommandText(const std::string& command, const char* what);

}  // namespace sorvia::bridge
