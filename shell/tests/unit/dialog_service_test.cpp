#include "services/dialog_service.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace sorvia {

namespace {

struct ScriptedDialogs : FileDialogs {
  std::vector<std::string> openAnswer;
  std::optional<std::string> saveAnswer;
  DialogRequest last;
  std::vector<std::string> messages;
  void open(const DialogRequest& r, std::function<void(std::vector<std::string>)> done) override {
    last = r;
    done(openAnswer);
  }
  void save(const DialogRequest& r, std::function<void(std::optional<std::string>)> done) override {
    last = r;
    done(saveAnswer);
  }
  void message(const std::string& text) override { messages.push_back(text); }
};

bridge::Call withOptions(nlohmann::json options) {
  bridge::Call c;
  c.args = {{"options", std::move(options)}};
  return c;
}

}  // namespace

TEST(DialogRequest, FiltersBecomeCaseInsensitiveTypes) {
  const auto r = dialogRequest(nlohmann::json::parse(R"({"multiple":false,"filters":[
      {"name":"Documents","extensions":["qvplan","json"]},{"name":"Images","extensions":["png"]}]})"),
                               false);
  ASSERT_EQ(r.filters.size(), 2u);
  EXPECT_EQ(r.filters[0].name, "Documents");
  EXPECT_EQ(r.filters[0].patterns,
            (std::vector<std::string>{"*.[qQ][vV][pP][lL][aA][nN]", "*.[jJ][sS][oO][nN]"}));
  EXPECT_EQ(r.defaultExtension, "qvplan");
  EXPECT_FALSE(r.multiple);
  const auto none = dialogRequest(nlohmann::json::object(), false);
  ASSERT_EQ(none.filters.size(), 1u);
  EXPECT_EQ(none.filters[0].name, "All Files");
  EXPECT_EQ(none.filters[0].patterns, (std::vector<std::string>{"*"}));
  EXPECT_EQ(caseInsensitiveGlob("tar.gz"), "*.[tT][aA][rR].[gG][zZ]");
  EXPECT_EQ(caseInsensitiveGlob("a[1]"), "*.[aA][[]1[]]");
}

TEST(DialogRequest, SaveNameAndDefaultExtension) {
  const auto r = dialogRequest(
      nlohmann::json::parse(
          R"({"defaultPath":"My map.qvplan","filters":[{"name":"QVPLAN","extensions":["qvplan"]}]})"),
      true);
  EXPECT_EQ(r.currentName, "My map.qvplan");
  EXPECT_TRUE(r.folder.empty());
  const auto withFolder = dialogRequest(nlohmann::json::parse(R"({"defaultPath":"/home/u/x.md"})"), true);
  EXPECT_EQ(withFolder.folder, "/home/u");
  EXPECT_EQ(withFolder.currentName, "x.md");
  EXPECT_EQ(withDefaultExtension("/tmp/map", "qvplan"), "/tmp/map.qvplan");
  EXPECT_EQ(withDefaultExtension("/tmp/map.json", "qvplan"), "/tmp/map.json");
  EXPECT_EQ(withDefaultExtension("/tmp/dir.d/map", "qvplan"), "/tmp/dir.d/map.qvplan");
  EXPECT_EQ(withDefaultExtension("/tmp/map", ""), "/tmp/map");
}

TEST(DialogService, PickedPathsJoinTheScopeAndCancelChangesNothing) {
  FileScope scope;
  ScriptedDialogs dialogs;
  DialogService service(scope, dialogs);
  sorvia::testing::Collected got;

  ASSERT_TRUE(service.handle("open", withOptions({}), got.respond()));
  EXPECT_TRUE(got.reply->ok && got.reply->value.is_null());
  ASSERT_TRUE(service.handle("save", withOptions({}), got.respond()));
  EXPECT_TRUE(got.reply->value.is_null());
  EXPECT_EQ(scope.size(), 0u);

  dialogs.openAnswer = {"/tmp/a[1].qvplan"};
  service.handle("open", withOptions({}), got.respond());
  EXPECT_EQ(got.reply->value, "/tmp/a[1].qvplan");
  EXPECT_TRUE(scope.admits("/tmp/a[1].qvplan"));
  EXPECT_FALSE(scope.admits("/tmp/a1.qvplan"));

  dialogs.saveAnswer = "/tmp/export";
  service.handle("save",
                 withOptions(nlohmann::json::parse(R"({"filters":[{"name":"MD","extensions":["md"]}]})")),
                 got.respond());
  EXPECT_EQ(got.reply->value, "/tmp/export.md");
  EXPECT_TRUE(scope.admits("/tmp/export.md"));
  EXPECT_FALSE(scope.admits("/tmp/export"));
}

TEST(DialogService, MessageAnswersAtOnceWithTheTextAsData) {
  FileScope scope;
  ScriptedDialogs dialogs;
  DialogService service(scope, dialogs);
  sorvia::testing::Collected got;
  bridge::Call c;
  c.args = {{"message", "100% <b>done</b> %s"}};
  ASSERT_TRUE(service.handle("message", c, got.respond()));
  EXPECT_TRUE(got.reply->ok);
  EXPECT_EQ(dialogs.messages, (std::vector<std::string>{"100% <b>done</b> %s"}));
  EXPECT_FALSE(service.handle("ask", c, got.respond()));
}

}  // namespace sorvia
