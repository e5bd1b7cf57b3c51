/*
 * Checks the fixed grant table: which plugin commands exist per service, and that isGranted allows
 * a command only by exact name, only for window "main" and only when the third argument is true.
 */
#include "grants.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace sorvia::config {

TEST(Grants, HoldsTheGrantedKeysPerService) {
  std::map<std::string, int> perService;
  for (auto key : grantedCommands()) {
    ASSERT_EQ(key.rfind("plugin:", 0), 0u) << key;
    // 7 skips "plugin:", so "plugin:fs|read_file" has '|' at 9 and yields the service name "fs".
    perService[std::string(key.substr(7, key.find('|') - 7))]++;
  }
  const std::map<std::string, int> expected = {
      {"app", 8},   {"autosave", 3},  {"clipboard", 2}, {"credentials", 3}, {"dialog", 3}, {"event", 4},
      {"fs", 11},   {"history", 3},   {"image", 5},     {"menu", 22},       {"path", 8},   {"pictures", 2},
      {"tray", 12}, {"resources", 1}, {"webview", 4},   {"window", 28}};
  EXPECT_EQ(perService, expected);
  // The total is the sum of the per-service counts, 119.
  EXPECT_EQ(grantedCommands().size(), 106u + 3u + 2u + 3u + 3u + 2u);
}

TEST(Grants, RefusesWhatIsNotGranted) {
  for (std::string_view key :
       {"plugin:fs|read", "plugin:fs|seek", "plugin:fs|stat", "plugin:fs|remove", "plugin:fs|rename",
        "plugin:fs|copy_file", "plugin:fs|truncate", "plugin:fs|watch", "plugin:window|set_title",
        "plugin:window|close", "plugin:webview|create_webview", "plugin:app|app_hide", "plugin:nope|x", "",
        "plugin:fs|read_file "}) {
    // Names must match exactly: unknown services, the empty string and a trailing space are all
    // refused.
    EXPECT_FALSE(isGranted(key, "main", true)) << key;
  }
}

// The window label is compared exactly and case-sensitively, with no wildcard; false as the third
// argument refuses even a granted command.
TEST(Grants, OnlyWindowMainOfTheOwnOrigin) {
  EXPECT_TRUE(isGranted("plugin:fs|read_file", "main", true));
  EXPECT_TRUE(isGranted("plugin:credentials|get", "main", true));
  EXPECT_FALSE(isGranted("plugin:fs|read_file", "main", false));
  EXPECT_FALSE(isGranted("plugin:fs|read_file", "mainx", true));
  EXPECT_FALSE(isGranted("plugin:fs|read_file", "Main", true));
  EXPECT_FALSE(isGranted("plugin:fs|read_file", "*", true));
}

}  // namespace sorvia::config
