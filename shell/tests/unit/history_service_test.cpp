/*
 * Tests the per-document history lists. readHistoryList, writeHistoryList and removeHistoryList
 * share one folder and name a document by its docId: writes take it percent-encoded from a header
 * with the list as a raw body, reads and removes take it plain from the JSON arguments. The folder
 * starts absent and is created on the first write. HistoryService is then checked to apply calls
 * queued on an OrderedWorker in the order they were handed in.
 */
#include "services/history_service.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "services/ordered_worker.h"
#include "services/percent.h"
#include "test_support.h"

namespace sorvia {

namespace {

namespace fs = std::filesystem;
using bridge::Bytes;
using bridge::Call;
using bridge::Reply;

struct HistoryListTest : ::testing::Test {
  testing::TempFolder temp{"sorvia-history"};
  fs::path dir = temp.path;
  // A data folder the web view has not made yet.
  std::string folder = (dir / "data" / "com.qvplan.app" / "history").string();

  // Builds a read or remove call with the plain docId in the JSON arguments.
  static Call named(std::string_view docId) {
    Call c;
    c.args = {{"docId", docId}};
    return c;
  }
  // Builds a write call with the list as raw body and the docId header as given, so tests can pass
  // it percent-encoded.
  static Call write(std::string_view encodedId, std::string_view text) {
    Call c = testing::rawCall("plugin:history|write", text);
    c.headers["docId"] = std::string(encodedId);
    return c;
  }
  std::string read(std::string_view docId) const {
    const Reply reply = readHistoryList(folder, named(docId));
    if (!reply.ok || !reply.bytes) return reply.ok ? "<none>" : "<error " + reply.error + ">";
    const Bytes bytes = reply.bytes->bytes();
    return {bytes.begin(), bytes.end()};
  }
  // Regular files only, relative to the temp root and sorted, so comparisons do not depend on
  // directory order.
  std::vector<std::string> filesUnder(const fs::path& root) const {
    std::vector<std::string> names;
    if (!fs::exists(root)) return names;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
      if (entry.is_regular_file()) names.push_back(fs::relative(entry.path(), dir).string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
};

}  // namespace

TEST_F(HistoryListTest, KeepsOneListPerDocumentUntilRemoved) {
  EXPECT_EQ(read("d_plan"), "<none>");
  ASSERT_TRUE(writeHistoryList(folder, write("d_plan", "[1]")).ok);
  // Writing the same id twice keeps only the last list.
  ASSERT_TRUE(writeHistoryList(folder, write("d_plan", "[2]")).ok);
  // A percent-encoded header names the same document as the plain id in the arguments.
  ASSERT_TRUE(writeHistoryList(folder, write("d%20%C3%A9", "[3]")).ok);
  EXPECT_EQ(read("d_plan"), "[2]");
  // "d%20%C3%A9" decodes to "d é", whose é is the UTF-8 bytes C3 A9.
  EXPECT_EQ(read("d \xC3\xA9"), "[3]");

  // Written through a temporary sibling that is gone, readable by the user alone.
  EXPECT_EQ(filesUnder(dir).size(), 2u);
  for (const auto& name : filesUnder(dir)) {
    struct stat st {};
    ASSERT_EQ(::stat((dir / name).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << name;
  }
  struct stat folderStat {};
  ASSERT_EQ(::stat(folder.c_str(), &folderStat), 0);
  EXPECT_EQ(folderStat.st_mode & 0777, 0700u);

  EXPECT_TRUE(removeHistoryList(folder, named("d_plan")).ok);
  // Removing a list that is already gone still succeeds, and other documents are untouched.
  EXPECT_TRUE(removeHistoryList(folder, named("d_plan")).ok);
  EXPECT_EQ(read("d_plan"), "<none>");
  EXPECT_EQ(read("d \xC3\xA9"), "[3]");
}

TEST_F(HistoryListTest, NoDocumentIdReachesOutsideItsFolder) {
  // Ids that would climb out of the folder, name it, or hide a separator stay file names inside it.
  for (const std::string id : {"..", "../../escape", "/etc/passwd", ".", "a/b", "a\\b", "%2e%2e"}) {
    ASSERT_TRUE(writeHistoryList(folder, write(id, "[\"kept\"]")).ok) << id;
    // The header is percent-decoded, so a read names the same document by the decoded id.
    EXPECT_EQ(read(percentDecode(id)), "[\"kept\"]") << id;
  }
  for (const auto& name : filesUnder(dir)) {
    EXPECT_EQ(fs::path(name).parent_path(), fs::relative(folder, dir)) << name;
    EXPECT_EQ(name.find(".."), std::string::npos) << name;
  }
  // Empty, too long, not UTF-8, not a text, or missing: refused, and nothing is written.
  const std::string tooLong(kMaxHistoryIdBytes + 1, 'a');
  // All three operations reject these ids with the same error.
  for (const std::string& id : {std::string(), tooLong, std::string("\xFF\xFE")}) {
    EXPECT_EQ(writeHistoryList(folder, write(id, "[]")).error, "invalid document id");
    EXPECT_EQ(readHistoryList(folder, named(id)).error, "invalid document id");
    EXPECT_EQ(removeHistoryList(folder, named(id)).error, "invalid document id");
  }
  // A numeric docId, no arguments at all, and a write without the docId header are refused as
  // well.
  Call numberId;
  numberId.args = {{"docId", 7}};
  EXPECT_EQ(readHistoryList(folder, numberId).error, "invalid document id");
  EXPECT_EQ(readHistoryList(folder, Call{}).error, "invalid document id");
  Call noHeader = write("x", "[]");
  noHeader.headers.clear();
  EXPECT_EQ(writeHistoryList(folder, noHeader).error, "invalid document id");
  // ".." and its escaped form are one document.
  EXPECT_EQ(filesUnder(dir).size(), 6u);
}

TEST_F(HistoryListTest, TakesOnlyARawBody) {
  ASSERT_TRUE(writeHistoryList(folder, write("d", "kept")).ok);
  // A body of byte values in a JSON array, even one spelling "[]" (91 and 93), and an empty raw
  // body are both refused, and the stored list stays as it was.
  Call numbers = write("d", "");
  numbers.raw.reset();
  numbers.args = nlohmann::json::array({91, 93});
  for (const Call& refused : {numbers, write("d", "")}) {
    EXPECT_EQ(writeHistoryList(folder, refused).error, "unexpected invoke body");
  }
  EXPECT_EQ(read("d"), "kept");
}

TEST_F(HistoryListTest, TheServiceAppliesCallsInTheirOrder) {
  OrderedWorker worker;
  std::ostringstream log;
  // Calls go to the worker's executor; after finish() all three replies have arrived.
  HistoryService service(folder, worker.executor(), log);
  testing::Collected first, removed, last, unknown;
  ASSERT_TRUE(service.handle("write", write("d", "[1]"), first.respond()));
  ASSERT_TRUE(service.handle("remove", named("d"), removed.respond()));
  ASSERT_TRUE(service.handle("write", write("d", "[2]"), last.respond()));
  // An unknown command is declined with false rather than answered.
  EXPECT_FALSE(service.handle("clear", Call{}, unknown.respond()));
  worker.finish();
  EXPECT_EQ(first.count + removed.count + last.count, 3);
  // The list ends as the last write left it, so write, remove and write ran in order, and nothing
  // was logged.
  EXPECT_EQ(read("d"), "[2]");
  EXPECT_EQ(log.str(), "");
}

}  // namespace sorvia
