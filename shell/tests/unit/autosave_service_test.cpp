/*
 * Tests the autosave copy: one record kept in a single fixed file and written only from a raw
 * invoke body. It also tests an AutosaveService that applies write and clear in call order on an
 * OrderedWorker, whose finish waits for queued and running jobs.
 */
#include "services/autosave_service.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "services/ordered_worker.h"
#include "test_support.h"

namespace sorvia {

namespace {

namespace fs = std::filesystem;
using bridge::Bytes;
using bridge::Call;
using bridge::Reply;

// The file sits two folders below a fresh temp folder, so the first write must create its missing
// parents.
struct AutosaveCopyTest : ::testing::Test {
  testing::TempFolder temp{"sorvia-autosave"};
  fs::path dir = temp.path;
  // A data folder the web view has not made yet.
  std::string file = (dir / "data" / "com.qvplan.app" / "autosave-record.json").string();

  static Call withBody(std::string_view text) { return testing::rawCall("plugin:autosave|write", text); }
  std::string stored() const {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
};

}  // namespace

TEST_F(AutosaveCopyTest, KeepsOneRecordInItsOwnFileUntilCleared) {
  // A missing file reads as ok with a null value, not as an error.
  EXPECT_EQ(readAutosaveCopy(file).value, nullptr);
  EXPECT_TRUE(readAutosaveCopy(file).ok);

  ASSERT_TRUE(writeAutosaveCopy(file, withBody(R"({"doc":1,"savedAt":1})")).ok);
  ASSERT_TRUE(writeAutosaveCopy(file, withBody(R"({"doc":2,"savedAt":2})")).ok);
  const auto read = readAutosaveCopy(file);
  ASSERT_TRUE(read.ok && read.bytes);
  const Bytes bytes = read.bytes->bytes();
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), R"({"doc":2,"savedAt":2})");
  // Written through a temporary sibling that is gone, readable by the user alone.
  EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(file).parent_path()), fs::directory_iterator()), 1);
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  EXPECT_TRUE(clearAutosaveCopy(file).ok);
  EXPECT_FALSE(fs::exists(file));
  // Clearing an already absent file also succeeds.
  EXPECT_TRUE(clearAutosaveCopy(file).ok);
  EXPECT_EQ(readAutosaveCopy(file).value, nullptr);
}

TEST_F(AutosaveCopyTest, TakesOnlyARawBodyAndNoPath) {
  ASSERT_TRUE(writeAutosaveCopy(file, withBody("kept")).ok);
  Call numbers;
  numbers.args = nlohmann::json::array({123, 125});
  Call empty = withBody("");
  // A JSON array, an empty body and a default Call are each refused, and the stored record stays
  // untouched.
  for (const Call& refused : {numbers, empty, Call{}}) {
    EXPECT_EQ(writeAutosaveCopy(file, refused).error, "unexpected invoke body");
  }
  EXPECT_EQ(stored(), "kept");

  // Whatever the call names, the record goes to the one file.
  const auto elsewhere = dir / "elsewhere.json";
  Call named = withBody("moved?");
  named.args = {{"path", elsewhere.string()}};
  named.headers["path"] = elsewhere.string();
  // A path given in both the arguments and the headers is ignored; the write still lands in
  // `file`.
  ASSERT_TRUE(writeAutosaveCopy(file, named).ok);
  EXPECT_FALSE(fs::exists(elsewhere));
  EXPECT_EQ(stored(), "moved?");
}

TEST_F(AutosaveCopyTest, TheServiceAppliesCallsInTheirOrderAndTheExitWaitsForThem) {
  OrderedWorker worker;
  std::ostringstream log;
  AutosaveService service(file, worker.executor(), log);
  testing::Collected wrote, cleared, rewrote, unknown;
  ASSERT_TRUE(service.handle("write", withBody("first"), wrote.respond()));
  ASSERT_TRUE(service.handle("clear", Call{}, cleared.respond()));
  ASSERT_TRUE(service.handle("write", withBody("last"), rewrote.respond()));
  // An unknown command returns false, so the service does not claim it.
  EXPECT_FALSE(service.handle("remove", Call{}, unknown.respond()));
  // finish drains the worker, so all three replies have arrived and the last write wins in call
  // order.
  worker.finish();
  EXPECT_EQ(wrote.count + cleared.count + rewrote.count, 3);
  EXPECT_EQ(stored(), "last");

  ASSERT_TRUE(service.handle("clear", Call{}, cleared.respond()));
  worker.finish();
  EXPECT_FALSE(fs::exists(file));
  // An empty log means no call failed.
  EXPECT_EQ(log.str(), "");

  // A job still running when the exit asks is waited for.
  std::atomic<bool> done{false};
  // Posted straight to the worker rather than through the service, to show that finish waits for a
  // job that is still running.
  worker.post([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    done = true;
  });
  worker.finish();
  EXPECT_TRUE(done);
}

}  // namespace sorvia
