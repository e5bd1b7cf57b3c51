/*
 * Tests turning a page's dialog options into a DialogRequest, and the path helpers
 * withDefaultExtension, startFolder and folderOf. It also tests DialogService end to end with
 * ScriptedDialogs, a fake that records the last request and answers with preset results. An empty
 * openAnswer or a nullopt saveAnswer acts as a cancelled dialog. The tests check that only paths
 * the user picks are admitted to the FileScope, and that the start folder follows the document's
 * folder, then the last folder used, then home.
 */
#include "services/dialog_service.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>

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

// The service reads its options from under the "options" key.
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
  // Each extension becomes "*." followed by a bracket pair per letter holding both cases. The
  // first filter's first extension becomes the default extension.
  EXPECT_EQ(r.filters[0].patterns,
            (std::vector<std::string>{"*.[qQ][vV][pP][lL][aA][nN]", "*.[jJ][sS][oO][nN]"}));
  EXPECT_EQ(r.defaultExtension, "qvplan");
  EXPECT_FALSE(r.multiple);
  const auto none = dialogRequest(nlohmann::json::object(), false);
  // With no filters, one "All Files" filter matching "*" is supplied.
  ASSERT_EQ(none.filters.size(), 1u);
  EXPECT_EQ(none.filters[0].name, "All Files");
  EXPECT_EQ(none.filters[0].patterns, (std::vector<std::string>{"*"}));
  EXPECT_EQ(caseInsensitiveGlob("tar.gz"), "*.[tT][aA][rR].[gG][zZ]");
  // Brackets in an extension are escaped as "[[]" and "[]]", and a digit is left as it is.
  EXPECT_EQ(caseInsensitiveGlob("a[1]"), "*.[aA][[]1[]]");
}

TEST(DialogRequest, SaveNameAndDefaultExtension) {
  const auto r = dialogRequest(
      nlohmann::json::parse(
          R"({"defaultPath":"My map.qvplan","filters":[{"name":"QVPLAN","extensions":["qvplan"]}]})"),
      true);
  // A defaultPath with no slash is only a name, so the folder stays empty.
  EXPECT_EQ(r.currentName, "My map.qvplan");
  EXPECT_TRUE(r.folder.empty());
  const auto withFolder = dialogRequest(nlohmann::json::parse(R"({"defaultPath":"/home/u/x.md"})"), true);
  EXPECT_EQ(withFolder.folder, "/home/u");
  EXPECT_EQ(withFolder.currentName, "x.md");
  // The extension is added only when the last path part has no dot. A dot in a directory does not
  // count, and an empty extension or a trailing slash leaves the path as it is.
  EXPECT_EQ(withDefaultExtension("/tmp/map", "qvplan"), "/tmp/map.qvplan");
  EXPECT_EQ(withDefaultExtension("/tmp/map.json", "qvplan"), "/tmp/map.json");
  EXPECT_EQ(withDefaultExtension("/tmp/dir.d/map", "qvplan"), "/tmp/dir.d/map.qvplan");
  EXPECT_EQ(withDefaultExtension("/tmp/map", ""), "/tmp/map");
  EXPECT_EQ(withDefaultExtension("/tmp/dir/", "qvplan"), "/tmp/dir/");
}

TEST(DialogService, PickedPathsJoinTheScopeAndCancelChangesNothing) {
  FileScope scope;
  ScriptedDialogs dialogs;
  DialogService service(scope, dialogs, "/nonexistent-home");
  sorvia::testing::Collected got;

  // A cancelled open or save replies ok with null and admits nothing.
  ASSERT_TRUE(service.handle("open", withOptions({}), got.respond()));
  EXPECT_TRUE(got.reply->ok && got.reply->value.is_null());
  ASSERT_TRUE(service.handle("save", withOptions({}), got.respond()));
  EXPECT_TRUE(got.reply->value.is_null());
  EXPECT_EQ(scope.size(), 0u);

  dialogs.openAnswer = {"/tmp/a[1].qvplan"};
  service.handle("open", withOptions({}), got.respond());
  EXPECT_EQ(got.reply->value, "/tmp/a[1].qvplan");
  EXPECT_TRUE(scope.admits("/tmp/a[1].qvplan"));
  // Admission is by exact path, with brackets taken literally, so the look-alike "a1" path stays
  // out.
  EXPECT_FALSE(scope.admits("/tmp/a1.qvplan"));

  dialogs.saveAnswer = "/tmp/export";
  service.handle("save",
                 withOptions(nlohmann::json::parse(R"({"filters":[{"name":"MD","extensions":["md"]}]})")),
                 got.respond());
  // The save filter's "md" extension is added to the picked name, and only the extended path is
  // admitted.
  EXPECT_EQ(got.reply->value, "/tmp/export.md");
  EXPECT_TRUE(scope.admits("/tmp/export.md"));
  EXPECT_FALSE(scope.admits("/tmp/export"));
}

TEST(StartFolder, TheDocumentsFolderThenTheLastUsedThenHome) {
  const std::set<std::string> folders = {"/", "/home/u", "/home/u/maps", "/srv/last"};
  const auto isFolder = [&](const std::string& p) { return folders.count(p) > 0; };
  struct Case {
    const char *document, *lastUsed, *home, *expected;
  };
  for (const auto& c : std::vector<Case>{
           {"/home/u/maps", "/srv/last", "/home/u", "/home/u/maps"},
           {"", "/srv/last", "/home/u", "/srv/last"},
           {"", "", "/home/u", "/home/u"},
           {"/home/u/gone", "/srv/last", "/home/u", "/srv/last"},  // the document's folder was removed
           {"maps", "", "/home/u", "/home/u"},                     // a relative folder names none
           {"/", "/srv/last", "/home/u", "/"},
           {"", "/srv/gone", "/home/u", "/home/u"},
           {"", "", "/nowhere", ""},
       }) {
    // Trace: an absolute folder that exists wins, otherwise a last-used folder that exists,
    // otherwise home if it exists, otherwise empty. A relative folder or a removed folder is
    // skipped.
    EXPECT_EQ(startFolder(c.document, c.lastUsed, c.home, isFolder), c.expected)
        << c.document << " | " << c.lastUsed << " | " << c.home;
  }
  EXPECT_EQ(folderOf("/home/u/maps/plan.qvplan"), "/home/u/maps");
  // The parent of a file in the root is "/", and a bare file name has no folder.
  EXPECT_EQ(folderOf("/plan.qvplan"), "/");
  EXPECT_EQ(folderOf("plan.qvplan"), "");
}

TEST(DialogService, DialogsStartInTheDocumentsFolderElseTheLastUsedElseHome) {
  // The process id in the name keeps concurrent runs apart.
  const auto root = std::filesystem::temp_directory_path() / ("sorvia-start-" + std::to_string(::getpid()));
  const auto home = root / "home", maps = root / "maps", exports = root / "exports";
  for (const auto& d : {home, maps, exports}) std::filesystem::create_directories(d);
  FileScope scope;
  ScriptedDialogs dialogs;
  DialogService service(scope, dialogs, home.string());
  sorvia::testing::Collected got;
  const auto docs = nlohmann::json::parse(R"({"filters":[{"name":"Documents","extensions":["qvplan"]}]})");

  service.handle("open", withOptions(docs), got.respond());
  EXPECT_EQ(dialogs.last.folder, home.string()) << "nothing used yet";
  service.handle("save", withOptions({{"defaultPath", "plan.qvplan"}}), got.respond());
  // With no folder used yet, dialogs start in home.
  EXPECT_EQ(dialogs.last.folder, home.string()) << "a cancelled dialog is not a folder used";

  dialogs.saveAnswer = (exports / "plan.md").string();
  // A completed save records exports as the last folder used.
  service.handle("save", withOptions({{"defaultPath", "plan.md"}}), got.respond());
  service.handle("open", withOptions(docs), got.respond());
  EXPECT_EQ(dialogs.last.folder, exports.string()) << "the folder last used";

  // The page names where its current document lives.
  const std::string document = (maps / "plan.qvplan").string();
  // A document folder that exists comes before the last folder used.
  service.handle("open", withOptions({{"defaultPath", document}}), got.respond());
  EXPECT_EQ(dialogs.last.folder, maps.string());
  service.handle("save", withOptions({{"defaultPath", maps.string() + "/plan.md"}}), got.respond());
  EXPECT_EQ(dialogs.last.folder, maps.string());
  EXPECT_EQ(dialogs.last.currentName, "plan.md");
  // Where a dialog starts is no grant: only what the user picks joins the scope.
  EXPECT_FALSE(scope.admits(document));
  EXPECT_FALSE(scope.admits(maps.string() + "/plan.md"));
  EXPECT_TRUE(scope.admits((exports / "plan.md").string()));

  std::filesystem::remove_all(maps);
  service.handle("open", withOptions({{"defaultPath", document}}), got.respond());
  // Once maps is removed, the start folder falls back to the last folder used.
  EXPECT_EQ(dialogs.last.folder, exports.string()) << "a document folder since removed";
  std::filesystem::remove_all(root);
}

TEST(DialogService, MessageAnswersAtOnceWithTheTextAsData) {
  FileScope scope;
  ScriptedDialogs dialogs;
  DialogService service(scope, dialogs, "/nonexistent-home");
  sorvia::testing::Collected got;
  bridge::Call c;
  c.args = {{"message", "100% <b>done</b> %s"}};
  // The message text is handed to the dialogs unchanged and the reply is ok straight away. An
  // unknown command such as "ask" makes handle return false.
  ASSERT_TRUE(service.handle("message", c, got.respond()));
  EXPECT_TRUE(got.reply->ok);
  EXPECT_EQ(dialogs.messages, (std::vector<std::string>{"100% <b>done</b> %s"}));
  EXPECT_FALSE(service.handle("ask", c, got.respond()));
}

}  // namespace sorvia
