#pragma once

#include <optional>
#include <string>

namespace sorvia::window {

// What the window does next on its way to closing.
enum class CloseStep {
  None,            // nothing: a close is already under way, or the question stays open
  AskPage,         // ask the page whether it holds unsaved work, and wait a little for its answer
  ShowOpenDialog,  // the page waits on a question of its own: bring that one forward instead
  AskUser,         // show the page's question, OK/Cancel
  Close,           // close as always: hide, let the page run its leaving handlers, exit
};

// A close request of the window asks one question first while the page holds unsaved work. The page is
// asked for that question; a page that does not answer never keeps the window open.
class CloseGuard {
 public:
  // A close request from the window manager. While the page waits on its own question it cannot answer,
  // and that question comes first.
  CloseStep requested(bool pageDialogOpen);
  // The page's question, or none (no unsaved work, no answer in time, no page to ask). Only the first
  // answer to a request counts.
  CloseStep pageAnswered(const std::optional<std::string>& question);
  // The user's answer to the question: OK closes, Cancel keeps everything as it was.
  CloseStep userAnswered(bool ok);
  // A close that asks nothing (the page itself closed the view).
  CloseStep closeNow();

  const std::string& question() const { return question_; }
  bool closing() const { return state_ == State::Closing; }

 private:
  enum class State { Open, WaitingForPage, Asking, Closing };
  State state_ = State::Open;
  std::string question_;
};

}  // namespace sorvia::window
