#include "window/close_guard.h"

#include <gtest/gtest.h>

namespace sorvia::window {

namespace {

constexpr const char* kQuestion = "Some tabs have unsaved changes. Close anyway?";

TEST(CloseGuard, ClosesAtOnceWhenThePageHasNothingToAskOrDoesNotAnswer) {
  for (const std::optional<std::string>& answer :
       {std::optional<std::string>{}, std::optional<std::string>{""}}) {
    CloseGuard guard;
    EXPECT_EQ(guard.requested(false), CloseStep::AskPage);
    EXPECT_EQ(guard.pageAnswered(answer), CloseStep::Close);
    EXPECT_TRUE(guard.closing());
    // Further requests, and the page's late answer, change nothing.
    EXPECT_EQ(guard.requested(false), CloseStep::None);
    EXPECT_EQ(guard.pageAnswered(kQuestion), CloseStep::None);
  }
}

TEST(CloseGuard, AsksOnceAndCancelKeepsTheWindowUntilTheNextRequest) {
  CloseGuard guard;
  EXPECT_EQ(guard.requested(false), CloseStep::AskPage);
  // A second request while the page is asked or the question is open opens no second question.
  EXPECT_EQ(guard.requested(false), CloseStep::None);
  EXPECT_EQ(guard.pageAnswered(kQuestion), CloseStep::AskUser);
  EXPECT_EQ(guard.question(), kQuestion);
  EXPECT_EQ(guard.requested(false), CloseStep::None);
  // The answer that comes after a timeout has already settled the request is ignored.
  EXPECT_EQ(guard.pageAnswered(std::nullopt), CloseStep::None);
  EXPECT_EQ(guard.userAnswered(false), CloseStep::None);
  EXPECT_FALSE(guard.closing());

  EXPECT_EQ(guard.requested(false), CloseStep::AskPage);
  EXPECT_EQ(guard.pageAnswered(kQuestion), CloseStep::AskUser);
  EXPECT_EQ(guard.userAnswered(true), CloseStep::Close);
  EXPECT_TRUE(guard.closing());
  EXPECT_EQ(guard.userAnswered(true), CloseStep::None);
}

TEST(CloseGuard, ThePagesOwnOpenQuestionComesFirst) {
  CloseGuard guard;
  EXPECT_EQ(guard.requested(true), CloseStep::ShowOpenDialog);
  EXPECT_EQ(guard.pageAnswered(std::nullopt), CloseStep::None);
  EXPECT_FALSE(guard.closing());
  EXPECT_EQ(guard.requested(false), CloseStep::AskPage);
}

TEST(CloseGuard, AClosingViewClosesOnce) {
  CloseGuard guard;
  EXPECT_EQ(guard.closeNow(), CloseStep::Close);
  EXPECT_EQ(guard.closeNow(), CloseStep::None);
  EXPECT_EQ(guard.requested(false), CloseStep::None);
}

}  // namespace

}  // namespace sorvia::window
