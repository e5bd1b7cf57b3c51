/*
 * Tests the credential service's get, set and delete commands over MemoryStore, an in-memory
 * SecretStore. Setting MemoryStore's broken flag makes every call fail with a SecretError, which
 * checks how store failures reach the reply. args wraps a JSON object as a bridge call's
 * arguments.
 */
#include "services/credential_service.h"

#include <gtest/gtest.h>

#include <map>

#include "test_support.h"

namespace sorvia {

namespace {

struct MemoryStore : SecretStore {
  std::map<std::string, std::string> entries;
  bool broken = false;
  std::optional<SecretError> store(const std::string& n, const std::string& s) override {
    if (broken) return SecretError{"no secret service"};
    entries[n] = s;
    return std::nullopt;
  }
  // A missing name gives an empty optional rather than an error, and the service reports it as a
  // null value.
  std::variant<std::optional<std::string>, SecretError> lookup(const std::string& n) override {
    if (broken) return SecretError{"no secret service"};
    const auto it = entries.find(n);
    return it == entries.end() ? std::nullopt : std::optional<std::string>(it->second);
  }
  std::optional<SecretError> clear(const std::string& n) override {
    if (broken) return SecretError{"no secret service"};
    entries.erase(n);
    return std::nullopt;
  }
};

bridge::Call args(nlohmann::json a) {
  bridge::Call c;
  c.args = std::move(a);
  return c;
}

}  // namespace

// Get before any set is null, a second set overwrites the first, and a get after delete is null
// again.
TEST(CredentialService, SetGetDeleteRoundTrip) {
  MemoryStore store;
  CredentialService service(store, sorvia::testing::kInline);
  sorvia::testing::Collected got;
  service.handle("get", args({{"name", "ai-provider:p1"}}), got.respond());
  EXPECT_TRUE(got.reply->ok && got.reply->value.is_null());
  service.handle("set", args({{"name", "ai-provider:p1"}, {"secret", "sk-1"}}), got.respond());
  service.handle("set", args({{"name", "ai-provider:p1"}, {"secret", "sk-2"}}), got.respond());
  service.handle("get", args({{"name", "ai-provider:p1"}}), got.respond());
  EXPECT_EQ(got.reply->value, "sk-2");
  service.handle("delete", args({{"name", "ai-provider:p1"}}), got.respond());
  service.handle("get", args({{"name", "ai-provider:p1"}}), got.respond());
  EXPECT_TRUE(got.reply->value.is_null());
}

TEST(CredentialService, BadArgumentsAndStoreFailuresAreErrors) {
  MemoryStore store;
  CredentialService service(store, sorvia::testing::kInline);
  sorvia::testing::Collected got;
  // A missing name, an empty name and a non-string name are each rejected.
  for (const auto& a :
       {nlohmann::json::object(), nlohmann::json{{"name", ""}}, nlohmann::json{{"name", 3}}}) {
    service.handle("get", args(a), got.respond());
    EXPECT_FALSE(got.reply->ok) << a.dump();
  }
  // A set with no secret fails before reaching the store, so nothing is written.
  service.handle("set", args({{"name", "n"}}), got.respond());
  EXPECT_FALSE(got.reply->ok);
  EXPECT_TRUE(store.entries.empty());
  store.broken = true;
  service.handle("set", args({{"name", "n"}, {"secret", "s"}}), got.respond());
  // The store's error text is passed through unchanged as the reply's error.
  EXPECT_EQ(got.error(), "no secret service");
  // An unknown command makes handle return false.
  EXPECT_FALSE(service.handle("list", args({}), got.respond()));
}

}  // namespace sorvia
