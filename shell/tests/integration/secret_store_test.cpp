/*
 * Checks that the libsecret-backed store keeps, replaces, looks up and clears a secret under a
 * name, against the Secret Service on the session bus; the test is skipped where none answers
 * unless SORVIA_REQUIRE_SECRET_SERVICE is set.
 */
#include <gtest/gtest.h>
#include <libsecret/secret.h>

#include <cstdlib>

#include "platform/gtk/secret_store_libsecret.h"
#include "random/random_source.h"

namespace sorvia::platform {

namespace {

// Asks only for the service object with no flags; any error counts as no service.
bool secretServiceAnswers() {
  GError* error = nullptr;
  SecretService* service = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &error);
  if (error) g_error_free(error);
  if (!service) return false;
  g_object_unref(service);
  return true;
}

}  // namespace

TEST(LibsecretStore, RoundTripInTheSessionSecretService) {
  if (!secretServiceAnswers()) {
    // The shell test script provides one; elsewhere there may be none to talk to.
    if (std::getenv("SORVIA_REQUIRE_SECRET_SERVICE")) FAIL() << "no Secret Service on this session bus";
    GTEST_SKIP() << "no Secret Service on this session bus";
  }
  LibsecretStore store;
  // A random suffix keeps runs apart in the shared keyring, so the name starts out absent.
  const std::string name = "test-provider-" + std::to_string(randomU64());
  auto before = store.lookup(name);
  ASSERT_TRUE(std::holds_alternative<std::optional<std::string>>(before));
  EXPECT_FALSE(std::get<0>(before).has_value());

  ASSERT_FALSE(store.store(name, "sk-first").has_value());
  ASSERT_FALSE(store.store(name, "sk-second \xE2\x9C\x93").has_value());
  EXPECT_EQ(std::get<0>(store.lookup(name)), "sk-second \xE2\x9C\x93");
  // Another name is another entry.
  EXPECT_FALSE(std::get<0>(store.lookup(name + "-other")).has_value());

  ASSERT_FALSE(store.clear(name).has_value());
  EXPECT_FALSE(std::get<0>(store.lookup(name)).has_value());
  // Clearing a name that has no entry still succeeds.
  EXPECT_FALSE(store.clear(name).has_value());
}

}  // namespace sorvia::platform
