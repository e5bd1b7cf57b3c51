/*
 * Tests buildStartupContextOnThread, which runs the given builder on a named thread with a
 * kContextThreadStack-byte stack and returns the context it builds. If the builder throws, or the
 * thread cannot start, the process exits with kFatalExitCode and the message checked below. The
 * failure cases are death tests, so each one runs in a child process.
 */
#include <gtest/gtest.h>
#include <pthread.h>

#include "assets/asset_table.h"
#include "runtime/fatal.h"
#include "startup_context.h"

namespace sorvia {

TEST(Startup, ContextIsBuiltOnAThreadWithAnEightMebibyteStack) {
  std::size_t stack = 0;
  std::string name;
  // The builder runs on the new thread, records that thread's stack size and name, then hands off
  // to buildStartupContext.
  auto context = buildStartupContextOnThread(assets::embeddedAssets(), kContextThreadStack,
                                             [&](const assets::AssetTableDescriptor& d) {
                                               pthread_attr_t attr;
                                               pthread_getattr_np(pthread_self(), &attr);
                                               pthread_attr_getstacksize(&attr, &stack);
                                               pthread_attr_destroy(&attr);
                                               char buf[32] = {};
                                               // Linux thread names hold 15 characters plus the
                                               // NUL, and "gen-app-context" is exactly 15.
                                               pthread_getname_np(pthread_self(), buf, sizeof buf);
                                               name = buf;
                                               return buildStartupContext(d);
                                             });
  // 8388608 is 8 × 1024 × 1024, which is 8 MiB.
  EXPECT_EQ(kContextThreadStack, 8388608u);
  EXPECT_EQ(stack, kContextThreadStack);
  EXPECT_EQ(name, "gen-app-context");
  EXPECT_EQ(context.configuration.identifier, "com.qvplan.app");
  EXPECT_TRUE(context.assets->contains("/index.html"));
}

TEST(StartupDeathTest, AFailingContextEndsWith101) {
  EXPECT_EXIT(buildStartupContextOnThread(assets::embeddedAssets(), kContextThreadStack,
                                          [](const assets::AssetTableDescriptor&) -> StartupContext {
                                            throw std::runtime_error("broken constant");
                                          }),
              ::testing::ExitedWithCode(kFatalExitCode),
              "broken constant\nthe generated application context failed during its creation");
}

TEST(StartupDeathTest, AThreadThatCannotStartEndsWith101) {
  // A one-byte stack is below the minimum, so thread creation itself fails.
  EXPECT_EXIT(buildStartupContextOnThread(assets::embeddedAssets(), 1, buildStartupContext),
              ::testing::ExitedWithCode(kFatalExitCode), "unable to create thread with 8MiB stack: ");
}

}  // namespace sorvia
