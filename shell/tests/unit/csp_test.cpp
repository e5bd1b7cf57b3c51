/*
 * Tests completePolicy, which fills nonce placeholders in the HTML with values from a counter. It
 * adds a 'nonce-N' source for each to the script-src or style-src directive, appends the given
 * hash sources, and returns the completed policy.
 */
#include "assets/csp.h"

#include <gtest/gtest.h>

namespace sorvia::assets {

namespace {
const HashSource kScripts[] = {{HashKind::Script, "'sha256-A'"}, {HashKind::Script, "'sha256-B'"}};
const HashSource kStyle[] = {{HashKind::Style, "'sha256-S'"}};
// The static count starts at 100 and is shared by every call.
std::uint64_t counter() {
  static std::uint64_t n = 100;
  return ++n;
}
}  // namespace

TEST(Csp, NoncesReplacePlaceholdersAndJoinTheirDirective) {
  std::string html =
      "<script nonce=\"__SHELL_SCRIPT_NONCE__\"></script><script nonce=\"__SHELL_SCRIPT_NONCE__\"></script>"
      "<style nonce=\"__SHELL_STYLE_NONCE__\"></style>";
  std::uint64_t n = 0;
  const auto policy =
      completePolicy("default-src 'self'; script-src 'self' https://x", html, kScripts, [&] { return ++n; });
  EXPECT_EQ(html, "<script nonce=\"1\"></script><script nonce=\"2\"></script><style nonce=\"3\"></style>");
  EXPECT_EQ(policy,
            "default-src 'self'; script-src 'self' https://x 'nonce-1' 'nonce-2' 'sha256-A' 'sha256-B'; "
            "style-src 'self' 'nonce-3'");
}

TEST(Csp, MissingDirectiveIsCreatedOnlyWhenThereIsSomethingToAdd) {
  std::string html = "<p>plain</p>";
  EXPECT_EQ(completePolicy("default-src 'none'", html, {}, counter), "default-src 'none'");
  EXPECT_EQ(completePolicy("default-src 'none'", html, kScripts, counter),
            "default-src 'none'; script-src 'self' 'sha256-A' 'sha256-B'");
  // Empty directives are dropped, runs of spaces collapse, and the existing style-src gains 'self'
  // after its own sources.
  EXPECT_EQ(completePolicy("style-src 'unsafe-inline';;  img-src  data: ", html, kStyle, counter),
            "style-src 'unsafe-inline' 'self' 'sha256-S'; img-src data:");
}

}  // namespace sorvia::assets
