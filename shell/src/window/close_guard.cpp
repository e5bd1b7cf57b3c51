/*
 * Steps a close request through Open, WaitingForPage, Asking and Closing; each method acts only
 * from the state it expects and otherwise answers None, so late or repeated answers change
 * nothing.
 */
#include "window/close_guard.h"

namespace sorvia::window {

CloseStep CloseGuard::requested(bool pageDialogOpen) {
  if (state_ != State::Open) return CloseStep::None;
  if (pageDialogOpen) return CloseStep::ShowOpenDialog;
  state_ = State::WaitingForPage;
  return CloseStep::AskPage;
}

CloseStep CloseGuard::pageAnswered(const std::optional<std::string>& question) {
  if (state_ != State::WaitingForPage) return CloseStep::None;
  if (question && !question->empty()) {
    question_ = *question;
    state_ = State::Asking;
    return CloseStep::AskUser;
  }
  state_ = State::Closing;
  return CloseStep::Close;
}

CloseStep CloseGuard::userAnswered(bool ok) {
  if (state_ != State::Asking) return CloseStep::None;
  question_.clear();
  // Cancel goes back to Open, so the next close request asks the page again.
  state_ = ok ? State::Closing : State::Open;
  return ok ? CloseStep::Close : CloseStep::None;
}

CloseStep CloseGuard::closeNow() {
  if (state_ == State::Closing) return CloseStep::None;
  state_ = State::Closing;
  return CloseStep::Close;
}

}  // namespace sorvia::window
